// Tween: sequences of timed local moves of transforms, built fluently and stepped in game time.
//
//   Tween::Sequence()
//       .Move(piston, target, 1.0f, Ease::OutBounce)
//       .CallAt(0.5f, [this] { ForceSound(); })
//       .Move(piston, start, 1.0f, Ease::InOutQuad)
//       .Delay(0.1f)
//       .Loops(-1)
//       .Play();
//
// Steps follow one another (Move, Rotate, Scale, Interval, Call); CallAt inserts a call at a time into the
// sequence without moving the end. Delay waits once before the first loop; every loop replays the steps
// from the values they started from the first time. Play hands the sequence to the engine's TweenSystem
// (which must be installed) and returns a handle; the sequence ends quietly once a target transform or the
// object given to BindTo is destroyed. Depends on engine/core and engine/tween/Ease.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"

namespace ty {

enum class TweenProperty { Position, Rotation, Scale };

// One step of a sequence. Times are seconds into one loop.
struct TweenStep {
    enum class Kind { Move, Call };
    Kind kind = Kind::Move;
    TweenProperty property = TweenProperty::Position;
    Ref<Transform> target;
    float start = 0.0f;
    float duration = 0.0f;
    Ease ease = Ease::Linear;
    Vec3 fromVector{0.0f};
    Vec3 toVector{0.0f};
    Quat fromRotation = IdentityRotation();
    Quat toRotation = IdentityRotation();
    bool fromKnown = false;  // captured when the step first starts, reused by later loops
    bool done = false;       // within the current loop
    std::function<void()> call;
};

class TweenHandle {
  public:
    TweenHandle() = default;
    // True from Play until the last loop ends, Kill, or a target goes away.
    bool IsPlaying() const;
    // Stops where it stands: no further moves or calls, no completion call.
    void Kill();
    explicit operator bool() const { return IsPlaying(); }

  private:
    friend class TweenSystem;
    TweenHandle(uint32_t system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    uint32_t system_ = 0;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class TweenSequence {
  public:
    TweenSequence& Move(Transform& target, const Vec3& toLocalPosition, float seconds,
                        Ease ease = Ease::Linear);
    TweenSequence& Rotate(Transform& target, const Quat& toLocalRotation, float seconds,
                          Ease ease = Ease::Linear);
    TweenSequence& Scale(Transform& target, const Vec3& toLocalScale, float seconds,
                         Ease ease = Ease::Linear);
    // A pause after the previous step.
    TweenSequence& Interval(float seconds);
    // A call after the previous step.
    TweenSequence& Call(std::function<void()> call);
    // A call at `time` seconds into every loop; the following steps still start after the previous one.
    TweenSequence& CallAt(float time, std::function<void()> call);
    // Game seconds before the first loop starts.
    TweenSequence& Delay(float seconds);
    // How many times the steps play; -1 plays them forever.
    TweenSequence& Loops(int count);
    // The sequence ends quietly when this object is destroyed (besides its own targets).
    TweenSequence& BindTo(SceneObject& owner);
    // Runs once when the last loop ends (never for endless sequences or killed ones).
    TweenSequence& OnComplete(std::function<void()> call);
    TweenHandle Play();

    // Seconds of one loop: the end of the last step or call.
    float LoopLength() const;
    const std::vector<TweenStep>& Steps() const { return steps_; }

  private:
    friend class TweenSystem;
    TweenSequence& AddMove(TweenProperty property, Transform& target, const Vec3& toVector,
                           const Quat& toRotation, float seconds, Ease ease);
    float CheckedSeconds(float seconds, const char* what) const;

    std::vector<TweenStep> steps_;
    float cursor_ = 0.0f;
    float delay_ = 0.0f;
    int loops_ = 1;
    Ref<SceneObject> owner_;
    bool bound_ = false;
    std::function<void()> onComplete_;
};

class Tween {
  public:
    static TweenSequence Sequence() { return {}; }
};

}  // namespace ty

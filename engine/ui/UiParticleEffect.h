// UiParticleEffect: interface particles — coins flying to the wallet, confetti — drawn on a canvas.
//
// Play() starts a timeline: each burst (time in seconds from the play, count) emits that many particles at
// the emitter. The emitter is the effect's own rectangle, or `emitterTarget` when set (a widget's pivot, or
// a 3D object seen through the camera projection the UiSystem has). Particles leave at a random speed and
// direction within the configured ranges, feel gravity and drag, and — with an `attractor` — fly to it:
// after `attractDelay` seconds the pull begins and `attractDuration` seconds later the particle arrives,
// wherever the attractor is by then; each arrival raises onParticleArrived (after the step, so handlers may
// replay the effect) and the last one of a play also onLastParticleArrived. Without an attractor a particle
// lives `lifetime` seconds. Sizes and speeds are in canvas units; time is real time. Particles live in a
// pool of `maxParticles` taken when a copy is made and topped up when the effect wakes: nothing is allocated while playing, and bursts past
// the pool's size are cut short (logged once). Random numbers come from the effect's own seeded source, so
// the game's random sequence is untouched and runs repeat. Depends on Graphic, Sprite, the painter and the
// UiSystem.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTicker.h"

namespace ty {

struct UiBurst {
    float time = 0.0f;
    int count = 1;
};

class UiParticleEffect : public Graphic, public UiTicker {
  public:
    UiParticleEffect() { raycastTarget = false; }
    // A copy takes the configuration, not the listeners or the particles in flight.
    UiParticleEffect(const UiParticleEffect& other);

    std::vector<UiBurst> bursts;
    int maxParticles = 64;
    bool playOnEnable = false;
    float lifetime = 1.5f;
    Vec2 speedRange{300.0f, 900.0f};
    float directionDegrees = 90.0f;  // 0 = right, 90 = up
    float spreadDegrees = 360.0f;
    Vec2 gravity{0.0f, 0.0f};
    float drag = 3.0f;  // fraction of the speed lost per second, exponentially
    Vec2 sizeRange{40.0f, 60.0f};
    float spinDegrees = 0.0f;        // the largest spin, either way, in degrees per second
    Vec4 endColor{1.0f};             // multiplied over life from `color` to this
    std::vector<Vec4> randomColors;  // when not empty, each particle takes one of these
    Sprite sprite;
    uint64_t seed = 1;

    Ref<Transform> emitterTarget;
    Ref<Transform> attractor;
    float attractDelay = 0.3f;
    float attractDuration = 0.6f;

    Event<> onParticleArrived;
    Event<> onLastParticleArrived;

    void Play();
    void Stop(bool clearParticles = true);
    bool IsPlaying() const { return playing_ || !particles_.empty(); }
    int AliveCount() const { return int(particles_.size()); }
    int EmittedSincePlay() const { return emitted_; }
    // Burst `index` becomes (time, count); a missing one is appended (after any missing in between).
    void SetBurst(int index, float time, int count);
    void FollowTransform(Transform* target) { emitterTarget = target; }

    // Where a transform is on the screen: a widget's pivot, a point under a screen canvas, or a 3D point
    // seen through the camera. False when it cannot be seen.
    static bool ScreenPointOf(const Transform& t, Vec2& screen);
    Vec2 EmitterScreenPoint() const;

    void UiStep(float realDelta) override;
    void Draw(UiPainter& painter) const override;
    bool DrawsOutsideRect() const override { return true; }

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    struct Particle {
        Vec2 position{0.0f};  // free-flight position, screen points
        Vec2 shown{0.0f};     // where it is drawn (pulled towards the attractor)
        Vec2 velocity{0.0f};
        float age = 0.0f;
        float size = 0.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
        Vec4 color{1.0f};
    };
    void EmitDue();
    void Emit(int count);

    static constexpr size_t kBurstsKept = 64;
    void ReservePool();

    std::vector<Particle> particles_;
    Random random_{1};
    float time_ = 0.0f;
    float previousTime_ = 0.0f;
    uint64_t playFrame_ = ~uint64_t(0);
    int emitted_ = 0;
    bool playing_ = false;
    bool warnedFull_ = false;
    bool warnedProjection_ = false;
};

}  // namespace ty

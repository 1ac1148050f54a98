// RunnerSceneRules: the runner level's own small rules around the kits — the count the gates change, the
// launch at the finish bar, the fall off the moving platform, the follow camera, the demo's self-start and
// the reset when the level is prepared again.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
class TextLabel;
}  // namespace ty
class Dismount;
class LeftRightCharacter;
class LerpMultipleWaypoints;
class NotKinematicOnCollision;
class MultiplyGate;
class RagdollBones;

namespace content {

// The runner's count: starts at 1, each gate passed adds or takes away its amount; shown over the runner.
class RunnerCount : public ty::Component {
  public:
    static constexpr int kStart = 1;

    int count = kStart;
    ty::Ref<ty::TextLabel> label;

    void OnWake() override;
    void OnEnabled() override;
    void OnTriggerBegin(ty::Collider& other) override;
    void Show();
    void Reset();

  private:
    // Gates already counted this run: a gate closes after the pass that reports its entry, and the runner
    // may hear of the entry before or after the gate does.
    std::vector<const MultiplyGate*> counted_;
};

// Off the track (the moving platform missed) the runner drops; the fail trigger below ends the level.
class RunnerFall : public ty::Component {
  public:
    float gravity = 9.81f;
    ty::Ref<LeftRightCharacter> steering;

    void OnFrame() override;
    float FallSpeed() const { return fallSpeed_; }
    void Reset() { fallSpeed_ = 0.0f; }

  private:
    float fallSpeed_ = 0.0f;
};

// What the finish bar sets off (ObstacleHandler::OnHitObstacle): the run stops, the board is thrown, the
// rider becomes a ragdoll launched onto the staircase — harder the higher the count — under slow motion.
// Also stops the run when the level ends some other way.
class RunnerLaunch : public ty::Component {
  public:
    ty::Ref<LerpMultipleWaypoints> path;
    ty::Ref<LeftRightCharacter> steering;
    ty::Ref<ty::RigidBody> board;
    ty::Ref<ty::Transform> rider;
    ty::Ref<RunnerCount> counter;
    ty::Ref<RagdollBones> kicker;  // switched on again for each launch
    ty::Ref<class RunnerCamera> camera;
    ty::Vec3 boardThrow{0.0f, 3.0f, 4.0f};
    float boardHop = 0.4f;  // the board is thrown from this much higher, clear of the bar it ran into
    ty::Vec3 launch{0.0f, 4.0f, 3.0f};
    ty::Vec3 launchPerCount{0.0f, 0.25f, 0.5f};

    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;

    void Launch();
    // The ragdoll of the last launch (empty before the first and after a reset).
    const ty::Ref<ty::SceneObject>& Thrown() const { return thrown_; }

  private:
    ty::Ref<ty::SceneObject> thrown_;
    std::vector<ty::RigidBody*> bodies_;
    bool pending_ = false;
    // The board's switch to a free body is applied in the step after the switch, and a velocity given before
    // that is lost with the kinematic body; the throw counts down to the step after.
    int boardStepsToThrow_ = 0;
};

// Keeps the camera behind and above whatever it follows, easing after it.
class RunnerCamera : public ty::Component {
  public:
    ty::Ref<ty::Transform> target;
    ty::Vec3 offset{0.0f, 6.5f, -8.0f};
    ty::Vec3 lookAhead{0.0f, 0.5f, 7.0f};
    // Following a thrown figure: higher, to look over the finish banner onto the staircase.
    ty::Vec3 flightOffset{0.0f, 10.0f, -7.0f};
    ty::Vec3 flightLookAhead{0.0f, 0.0f, 6.0f};
    bool followingFlight = false;
    float followRate = 4.0f;

    void OnFirstFrame() override;
    void OnFrame() override;
};

// The demo level starts itself after a moment on the main menu (a tap starts it sooner), so a headless run
// plays just as the window does.
class RunnerAutoStart : public ty::Component {
  public:
    float waitSeconds = 1.0f;
    ty::Ref<ty::SceneObject> tapLayer;

    void OnFrame() override;

  private:
    float menuSince_ = -1.0f;
};

// The win page's multiplier line: "x" and the level's multiplier, each time the page is shown.
class ShowLevelMultiplier : public ty::Component {
  public:
    ty::Ref<ty::TextLabel> label;
    void OnEnabled() override;
};

// Puts the run back when the next level is prepared: the path to its start, the board kinematic again, the
// crates back on the board with a fresh Dismount, the count, the camera and the staircase's steps.
class RunnerReset : public ty::Component {
  public:
    ty::Ref<LerpMultipleWaypoints> path;
    ty::Ref<LeftRightCharacter> steering;
    ty::Ref<RunnerFall> fall;
    ty::Ref<ty::RigidBody> board;
    ty::Ref<RunnerCount> counter;
    ty::Ref<NotKinematicOnCollision> dismountTrigger;
    ty::Ref<RunnerCamera> camera;
    std::vector<ty::Ref<ty::RigidBody>> crates;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Prepare();

  private:
    struct Placed {
        ty::Vec3 position;
        ty::Quat rotation;
    };
    ty::Vec3 pathStart_{0.0f};
    std::vector<Placed> crateStarts_;
};

}  // namespace content

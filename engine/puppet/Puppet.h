// Puppet: a ragdoll of muscles — rigid bodies joined to their parent muscles by limited joints — that
// either hangs limp or pulls itself towards the pose of a target skeleton.
//
// State: Alive drives every joint towards the target's relative rotation (up to each muscle's strength)
// and pins the root muscles (the hips) towards their target pose; Dead makes every joint limp, with only
// a small friction. Mode: Active simulates the bodies; Kinematic makes them kinematic and moves them onto
// the target pose every physics step; Disabled takes them out of the simulation (their objects are
// deactivated). Leaving Disabled first puts every body on the target pose at rest, so joints never snap.
// The target skeleton is a tree of plain transforms under `targetRoot`; each muscle keeps the pose its
// body had in its bone's space when it was added, and bones are expected only to turn, not to stretch.
// Configuration: `muscles` (added with AddMuscle, parents before children), `targetRoot`, pin and drive
// tuning. Contacts of each muscle reach the MuscleContactRelay on its object. Joints exist only while the
// puppet is Active and both bodies are in the world; they are made and dropped as bodies enter and leave
// the simulation. Depends on engine/physics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/MuscleJoint.h"
#include "engine/puppet/MuscleSettings.h"
#include "engine/puppet/RigidPose.h"

namespace ty {

class MuscleContactRelay;

enum class PuppetState { Alive, Dead };
enum class PuppetMode { Active, Kinematic, Disabled };

struct Muscle {
    std::string name;
    Ref<RigidBody> rigidbody;
    Ref<Transform> target;  // the bone of the target skeleton this muscle follows
    int parent = -1;        // index of the parent muscle; -1 for a root (the hips)
    MuscleSettings settings;
    RigidPose bodyInTarget;   // the body's pose in its bone's space
    RigidPose jointInParent;  // the joint frame in the parent body's space
    RigidPose jointInBody;    // the joint frame in this body's space
    bool connected = true;    // false from DisconnectMuscle until ReconnectMuscle
    Ref<MuscleContactRelay> contacts;
    MuscleJoint joint;  // made when the puppet first runs; never copied
};

class Puppet : public Component {
  public:
    std::vector<Muscle> muscles;
    Ref<Transform> targetRoot;
    // Share of the hips' remaining error (position and rotation) that the pin takes out each step.
    float pinWeight = 1.0f;
    float maxPinSpeed = 6.0f;       // m/s
    float maxPinTurnSpeed = 10.0f;  // rad/s
    float muscleSpeed = 12.0f;      // rad/s the muscles may turn a joint at
    float muscleWeight = 1.0f;      // scales every muscle's strength

    Puppet() = default;
    Puppet(const Puppet& other);

    // Wires a muscle: `body` follows `target`; its joint to muscle `parent` pivots at the target bone's
    // origin with the bone's axes turned by `settings.axes`. Reads the current poses of body and bone, so
    // call it with the figure standing in its target pose. Returns the muscle's index, or -1 when refused.
    int AddMuscle(std::string name, RigidBody& body, Transform& target, int parent,
                  const MuscleSettings& settings);

    PuppetState State() const { return state_; }
    void SetState(PuppetState state);
    PuppetMode Mode() const { return mode_; }
    void SetMode(PuppetMode mode);
    bool IsAlive() const { return state_ == PuppetState::Alive; }

    // Carries every muscle by the rigid move that takes the target root to (position, rotation), keeping
    // the pose and turning the velocities; with `moveTarget` the target root goes there too.
    void Teleport(const Vec3& position, const Quat& rotation, bool moveTarget);
    // Puts every muscle's body on its target pose, at rest.
    void ReadTargetPose();

    // Breaks the joint of muscle `index` to its parent; the muscle and its children fly free together.
    void DisconnectMuscle(int index);
    // Joins muscle `index` to its parent again, with every disconnected muscle below it: each is put back
    // on the target pose relative to its parent and given its parent's motion, then its joint is made.
    void ReconnectMuscle(int index);
    bool IsConnected(int index) const;

    int MuscleIndex(std::string_view name) const;
    int MuscleIndex(const RigidBody& body) const;
    // The world pose a muscle's body takes when it is on its target.
    RigidPose TargetPoseOf(int index) const;
    // How far muscle `index`'s joint is pulled apart (0 when it holds or has no joint).
    float JointGap(int index) const;
    // Current joint angles of muscle `index` in degrees about its joint frame's axes.
    Vec3 JointAngles(int index) const;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

  private:
    void Sync();
    void Listen(int index);
    void BodyEntered(int index);
    void BodyLeaving(int index);
    bool WantsJoint(int index) const;
    void RefreshJoint(int index);
    void RefreshJoints();
    void DropJoints();
    void Place(RigidBody& body, const RigidPose& pose, const Vec3& velocity, const Vec3& spin);
    void ApplyDrive();
    void Pin(int index);
    bool ValidIndex(int index, const char* what) const;

    PuppetState state_ = PuppetState::Alive;
    PuppetMode mode_ = PuppetMode::Active;
    // What the bodies are set up for; the bodies are built simulated, so a fresh puppet starts Active.
    PuppetMode appliedMode_ = PuppetMode::Active;
    bool warnedNoWorld_ = false;
    std::vector<char> below_;
};

}  // namespace ty

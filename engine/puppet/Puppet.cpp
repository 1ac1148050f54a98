/*
 * Makes rigid bodies follow the bones of a target figure. AddMuscle records how each body sits
 * relative to its bone, and TargetPoseOf uses that offset to turn bone poses into goals for the
 * bodies. On each physics step a pending mode change is applied first; then the bodies are driven,
 * left limp, moved kinematically or left alone. Joints follow from conditions: RefreshJoint makes
 * or removes one according to WantsJoint, and the bodies' enter and leave events keep joints in
 * step with the world. Parents must be added before their children.
 */
#include "engine/puppet/Puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/MuscleContactRelay.h"

namespace ty {

namespace {

RigidPose WorldPose(const Transform& t) {
    return RigidPose{t.Position(), t.Rotation()};
}

// Shortens a vector without turning it: (3, 4, 0) with a limit of 2.5 becomes (1.5, 2, 0). The
// second test keeps a zero vector out of the division.
Vec3 ClampLength(const Vec3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

}  // namespace

// Copied muscles arrive with empty joints, since copying a MuscleJoint makes an empty one. The
// applied mode is copied with the wanted one, so a change still pending in the source is pending
// in the copy too.
Puppet::Puppet(const Puppet& other)
    : Component(other),
      muscles(other.muscles),
      targetRoot(other.targetRoot),
      pinWeight(other.pinWeight),
      maxPinSpeed(other.maxPinSpeed),
      maxPinTurnSpeed(other.maxPinTurnSpeed),
      muscleSpeed(other.muscleSpeed),
      muscleWeight(other.muscleWeight),
      state_(other.state_),
      mode_(other.mode_),
      appliedMode_(other.appliedMode_) {}

int Puppet::AddMuscle(std::string name, RigidBody& body, Transform& target, int parent,
                      const MuscleSettings& settings) {
    const std::string& self = GetObject().Name();
    // A parent must already be in the list, so its index is always lower than its child's.
    // ReconnectMuscle relies on this order; -1 marks a root.
    if (parent < -1 || parent >= int(muscles.size())) {
        Log::Error("puppet '{}': muscle '{}' names parent {} but there are {} muscles; add parents first",
                   self, name, parent, muscles.size());
        return -1;
    }
    if (int existing = MuscleIndex(body); existing >= 0) {
        Log::Error("puppet '{}': the body on '{}' already is muscle {}; a body can be one muscle only", self,
                   body.GetObject().Name(), existing);
        return -1;
    }
    if (parent >= 0 && !muscles[size_t(parent)].rigidbody) {
        Log::Error("puppet '{}': muscle '{}' names parent {} whose body is gone; not added", self, name,
                   parent);
        return -1;
    }
    // A growing list may move the muscles, and joints do not survive a move: they are made again below.
    DropJoints();
    const int index = int(muscles.size());
    Muscle& m = muscles.emplace_back();
    m.name = std::move(name);
    m.rigidbody = &body;
    m.target = &target;
    m.parent = parent;
    m.settings = settings;
    const RigidPose bodyPose = WorldPose(body.GetTransform());
    const RigidPose bonePose = WorldPose(target);
    // The offset is taken from the poses at this moment, so body and bone must already be lined up
    // as they should stay. Later, bone pose times offset gives the body's goal.
    m.bodyInTarget = Inverse(bonePose) * bodyPose;
    if (parent >= 0) {
        // One world frame at the bone's position is stored as seen from both bodies. The pose in
        // which the muscle is added is therefore the joint's zero: no gap and no bend, and the
        // limits count from there.
        const RigidPose jointWorld{bonePose.position, glm::normalize(bonePose.rotation * settings.axes)};
        const RigidPose parentPose = WorldPose(muscles[size_t(parent)].rigidbody->GetTransform());
        m.jointInParent = Inverse(parentPose) * jointWorld;
        m.jointInBody = Inverse(bodyPose) * jointWorld;
    }
    auto* relay = body.GetObject().Get<MuscleContactRelay>();
    if (!relay)
        relay = &body.GetObject().Add<MuscleContactRelay>();
    relay->puppet = this;
    relay->muscleIndex = index;
    m.contacts = relay;
    // Before waking, nothing is subscribed here because OnWake goes through the whole list;
    // subscribing now as well would register the muscle twice.
    if (HasWoken())
        Listen(index);
    RefreshJoints();
    return index;
}

bool Puppet::ValidIndex(int index, const char* what) const {
    if (index >= 0 && index < int(muscles.size()))
        return true;
    Log::Warning("puppet '{}': {} muscle {} does not exist (it has {}); ignored", GetObject().Name(), what,
                 index, muscles.size());
    return false;
}

int Puppet::MuscleIndex(std::string_view name) const {
    for (size_t i = 0; i < muscles.size(); ++i) {
        if (muscles[i].name == name)
            return int(i);
    }
    return -1;
}

int Puppet::MuscleIndex(const RigidBody& body) const {
    for (size_t i = 0; i < muscles.size(); ++i) {
        if (muscles[i].rigidbody.Get() == &body)
            return int(i);
    }
    return -1;
}

RigidPose Puppet::TargetPoseOf(int index) const {
    const Muscle& m = muscles[size_t(index)];
    // Without a target the body's own pose is its goal, so pinning asks for no movement towards
    // elsewhere.
    if (!m.target)
        return m.rigidbody ? WorldPose(m.rigidbody->GetTransform()) : RigidPose{};
    return WorldPose(*m.target) * m.bodyInTarget;
}

// ---- state and mode ----

void Puppet::SetState(PuppetState state) {
    state_ = state;
}

void Puppet::SetMode(PuppetMode mode) {
    mode_ = mode;
    Sync();
}

void Puppet::Sync() {
    // While the puppet is off, a new mode only waits in mode_; OnEnabled calls this again and
    // applies it then.
    if (!IsActiveAndEnabled() || mode_ == appliedMode_)
        return;
    const PuppetMode from = appliedMode_;
    // Recorded before the joints are refreshed below, because WantsJoint refuses while the wanted
    // and applied modes differ.
    appliedMode_ = mode_;
    DropJoints();
    if (from == PuppetMode::Disabled) {
        for (Muscle& m : muscles) {
            if (m.rigidbody)
                m.rigidbody->GetObject().SetActive(true);
        }
        // The bodies sat out of the world; put them where the joints expect them before anything moves.
        ReadTargetPose();
    }
    for (Muscle& m : muscles) {
        if (!m.rigidbody)
            continue;
        RigidBody& b = *m.rigidbody;
        switch (mode_) {
            case PuppetMode::Active:
                if (from != PuppetMode::Active) {
                    // Made dynamic first, then stopped, so the figure starts from rest whatever
                    // speed its bodies held before.
                    b.SetKinematic(false);
                    b.SetVelocity(Vec3(0.0f));
                    b.SetAngularVelocity(Vec3(0.0f));
                }
                break;
            case PuppetMode::Kinematic:
                b.SetKinematic(true);
                break;
            case PuppetMode::Disabled:
                b.GetObject().SetActive(false);
                break;
        }
    }
    RefreshJoints();
}

// ---- moving ----

void Puppet::Place(RigidBody& body, const RigidPose& pose, const Vec3& velocity, const Vec3& spin) {
    // A dynamic body's transform is a teleport at the next step; a kinematic one goes there as it is.
    body.GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
    if (!body.IsKinematic()) {
        body.SetVelocity(velocity);
        body.SetAngularVelocity(spin);
    }
}

void Puppet::Teleport(const Vec3& position, const Quat& rotation, bool moveTarget) {
    if (!IsFinite(position) || !IsFinite(rotation)) {
        Log::Warning("puppet '{}': Teleport to a pose that is not finite; ignored", GetObject().Name());
        return;
    }
    const Transform& reference = targetRoot ? *targetRoot : GetTransform();
    const RigidPose to{position, glm::normalize(rotation)};
    // The world-space move that takes the reference onto the new pose. Applied to every body, it
    // keeps the figure's current shape: with no rotation, a reference going from x 1 to x 5 takes
    // a body from x 2 to x 6.
    const RigidPose delta = to * Inverse(WorldPose(reference));
    for (Muscle& m : muscles) {
        if (!m.rigidbody)
            continue;
        // Velocities turn with the figure, so a body moving forwards still moves forwards relative
        // to it after the teleport.
        RigidBody& b = *m.rigidbody;
        Place(b, delta * WorldPose(b.GetTransform()), delta.rotation * b.Velocity(),
              delta.rotation * b.AngularVelocity());
    }
    if (!moveTarget)
        return;
    if (targetRoot) {
        targetRoot->SetPositionAndRotation(position, to.rotation);
    } else {
        Log::Warning("puppet '{}' has no target root; Teleport moved the muscles only", GetObject().Name());
    }
}

void Puppet::ReadTargetPose() {
    for (size_t i = 0; i < muscles.size(); ++i) {
        if (muscles[i].rigidbody)
            Place(*muscles[i].rigidbody, TargetPoseOf(int(i)), Vec3(0.0f), Vec3(0.0f));
    }
}

// ---- joints ----

bool Puppet::IsConnected(int index) const {
    // Tells whether the muscle is meant to be attached. It can be true with no joint present, for
    // example in kinematic mode.
    return index >= 0 && index < int(muscles.size()) && muscles[size_t(index)].connected;
}

void Puppet::DisconnectMuscle(int index) {
    if (!ValidIndex(index, "DisconnectMuscle:"))
        return;
    Muscle& m = muscles[size_t(index)];
    // Clearing the flag stops the next RefreshJoints from making the joint again. Joints further
    // down stay, so the limb comes off in one piece.
    m.connected = false;
    m.joint.Destroy();
}

void Puppet::ReconnectMuscle(int index) {
    if (!ValidIndex(index, "ReconnectMuscle:"))
        return;
    // Parents come first, so one pass finds every muscle below `index`.
    const size_t n = muscles.size();
    // Marks the muscle and its descendants. With parents -1, 0, 1, 0 and index 1, the marks become
    // 0, 1, 1, 0: muscle 2 inherits from 1, while 3 hangs from the root.
    below_.assign(n, 0);
    below_[size_t(index)] = 1;
    for (size_t j = size_t(index) + 1; j < n; ++j) {
        const int p = muscles[j].parent;
        below_[j] = p >= 0 && below_[size_t(p)];
    }
    const int anchor = muscles[size_t(index)].parent;
    // For a root, or when the parent's body is gone, there is nothing to line up with and the
    // bodies stay where they are.
    RigidBody* anchorBody = anchor >= 0 ? muscles[size_t(anchor)].rigidbody.Get() : nullptr;
    if (anchorBody) {
        // Back onto the target pose as seen from the parent, moving with it, so the joint closes without a
        // jolt.
        const RigidPose carry = WorldPose(anchorBody->GetTransform()) * Inverse(TargetPoseOf(anchor));
        const Vec3 v = anchorBody->Velocity();
        const Vec3 w = anchorBody->AngularVelocity();
        for (size_t j = 0; j < n; ++j) {
            if (below_[j] && muscles[j].rigidbody)
                Place(*muscles[j].rigidbody, carry * TargetPoseOf(int(j)), v, w);
        }
    }
    for (size_t j = 0; j < n; ++j) {
        if (below_[j]) {
            // Descendants are attached again too, including any that were disconnected by a call
            // of their own.
            muscles[j].connected = true;
            // The bodies were moved; a joint made now would pull against their old poses until the step.
            muscles[j].joint.Destroy();
        }
    }
    RefreshJoints();
}

// The test asks whether the object is active in the tree, not whether this component is enabled,
// so a puppet that is merely switched off may keep its joints. Both bodies must have a Bullet
// body, as MuscleJoint::Create needs them.
bool Puppet::WantsJoint(int index) const {
    const Muscle& m = muscles[size_t(index)];
    if (m.parent < 0 || !m.connected || mode_ != PuppetMode::Active || appliedMode_ != PuppetMode::Active)
        return false;
    const SceneObject& o = GetObject();
    if (!o.IsActiveInTree() || o.IsDestroyed())
        return false;
    const RigidBody* self = m.rigidbody.Get();
    const RigidBody* parent = muscles[size_t(m.parent)].rigidbody.Get();
    return self && parent && self->BulletBody() && parent->BulletBody();
}

void Puppet::RefreshJoint(int index) {
    Muscle& m = muscles[size_t(index)];
    if (!WantsJoint(index)) {
        m.joint.Destroy();
        return;
    }
    // An existing joint is kept as it is, which lets OnPhysicsStep refresh every step without
    // rebuilding. Changed limits therefore reach the joint only once it has been destroyed and
    // made again.
    if (m.joint.Exists())
        return;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        // The refresh runs every step, so the flag keeps a missing world from filling the log.
        if (!warnedNoWorld_)
            Log::Error("puppet '{}' found no physics world; add the PhysicsWorld system to the engine",
                       GetObject().Name());
        warnedNoWorld_ = true;
        return;
    }
    RigidBody& parent = *muscles[size_t(m.parent)].rigidbody;
    m.joint.Create(*world, parent, *m.rigidbody, m.jointInParent, m.jointInBody, m.settings);
}

void Puppet::RefreshJoints() {
    for (size_t i = 0; i < muscles.size(); ++i)
        RefreshJoint(int(i));
}

void Puppet::DropJoints() {
    for (Muscle& m : muscles)
        m.joint.Destroy();
}

void Puppet::Listen(int index) {
    RigidBody* b = muscles[size_t(index)].rigidbody.Get();
    if (!b)
        return;
    // The callbacks hold an index, not a pointer to the muscle, because a growing list moves its
    // elements. Muscles must therefore keep their places. Registering under this is what lets
    // OnDestroyed remove them.
    b->enteredWorld.Add(this, [this, index](RigidBody&) { BodyEntered(index); });
    b->leavingWorld.Add(this, [this, index](RigidBody&) { BodyLeaving(index); });
}

// A body can be the child end of its own joint and the parent end of several others. Whichever end
// enters last completes the joint, since WantsJoint refuses until both are in.
void Puppet::BodyEntered(int index) {
    RefreshJoint(index);
    for (size_t j = 0; j < muscles.size(); ++j) {
        if (muscles[j].parent == index)
            RefreshJoint(int(j));
    }
}

void Puppet::BodyLeaving(int index) {
    // No joint may hold a body that is out of the world.
    muscles[size_t(index)].joint.Destroy();
    for (Muscle& m : muscles) {
        if (m.parent == index)
            m.joint.Destroy();
    }
}

// ---- lifecycle ----

void Puppet::OnWake() {
    // Listening lasts from waking to destruction, not just while enabled: a switched-off puppet keeps its
    // joints, and they must still let go of bodies that leave the world.
    for (size_t i = 0; i < muscles.size(); ++i)
        Listen(int(i));
}

void Puppet::OnEnabled() {
    Sync();
    // Sync returns early when the mode has not changed, so joints dropped while the object was
    // inactive are made here.
    RefreshJoints();
}

void Puppet::OnDisabled() {
    const SceneObject& o = GetObject();
    if (!o.IsActiveInTree() || o.IsDestroyed()) {
        // Going away with its bodies: the joints go first, while the bodies still exist.
        DropJoints();
        return;
    }
    // Only the component was switched off: the figure keeps its joints and hangs limp.
    for (Muscle& m : muscles)
        m.joint.GoLimp(m.settings.limpFriction);
}

void Puppet::OnDestroyed() {
    DropJoints();
    for (Muscle& m : muscles) {
        // The callbacks capture this puppet, and a body can outlive it, so they must be removed
        // before it goes.
        if (RigidBody* b = m.rigidbody.Get()) {
            b->enteredWorld.Remove(this);
            b->leavingWorld.Remove(this);
        }
    }
}

// ---- per step ----

void Puppet::OnPhysicsStep() {
    Sync();
    switch (mode_) {
        case PuppetMode::Active:
            RefreshJoints();
            if (state_ == PuppetState::Alive) {
                ApplyDrive();
            } else {
                // Roots are not pinned in this state, so the whole figure falls freely.
                for (Muscle& m : muscles)
                    m.joint.GoLimp(m.settings.limpFriction);
            }
            break;
        case PuppetMode::Kinematic:
            for (size_t i = 0; i < muscles.size(); ++i) {
                if (RigidBody* b = muscles[i].rigidbody.Get()) {
                    const RigidPose p = TargetPoseOf(int(i));
                    b->MoveKinematic(p.position, p.rotation);
                }
            }
            break;
        case PuppetMode::Disabled:
            break;
    }
}

// Roots are pulled to their goals in the world, while other muscles only seek the bend between two
// goal poses. A limb thus copies the target's shape wherever its parent really is, and a
// disconnected muscle gets neither.
void Puppet::ApplyDrive() {
    for (size_t i = 0; i < muscles.size(); ++i) {
        Muscle& m = muscles[i];
        if (m.parent < 0) {
            Pin(int(i));
        } else if (m.joint.Exists()) {
            m.joint.Drive(TargetPoseOf(m.parent), TargetPoseOf(int(i)), m.settings.strength * muscleWeight,
                          muscleSpeed);
        }
    }
}

void Puppet::Pin(int index) {
    RigidBody* b = muscles[size_t(index)].rigidbody.Get();
    const float dt = Time::PhysicsStep();
    if (!b || b->IsKinematic() || !b->InSimulation() || pinWeight <= 0.0f || dt <= 0.0f)
        return;
    const RigidPose target = TargetPoseOf(index);
    const RigidPose now = WorldPose(b->GetTransform());
    const float weight = std::min(pinWeight, 1.0f);

    // The velocity that closes the gap in one step, less the gravity the step is about to add.
    const Vec3 gravity = b->UsesGravity() ? Physics::Gravity() : Vec3(0.0f);
    // A gap of 0.02 over a step of 0.02 asks for speed 1. Gravity is taken off after the limit, so
    // even a tight maxPinSpeed leaves enough to hold the body up.
    const Vec3 want = ClampLength((target.position - now.position) / dt, maxPinSpeed) - gravity * dt;
    Quat turn = glm::normalize(target.rotation * glm::inverse(now.rotation));
    // A quaternion and its negative are the same rotation; a non-negative w picks the shorter way
    // round, at most 180°.
    if (turn.w < 0.0f)
        turn = -turn;
    // Rounding can push w slightly past 1, where acos gives NaN. A quarter turn has w 0.7071 and
    // angle 1.571, so a step of 0.02 asks for about 78.5 rad/s before the limit.
    const float angle = 2.0f * std::acos(std::clamp(turn.w, -1.0f, 1.0f));
    // With no turn left the axis is zero, and so is the wanted spin.
    const Vec3 axis = NormalizedOrZero(Vec3(turn.x, turn.y, turn.z));
    const Vec3 wantSpin = ClampLength(axis * (angle / dt), maxPinTurnSpeed);
    const Vec3 v = b->Velocity();
    const Vec3 w = b->AngularVelocity();
    // The weight blends from the present velocity to the wanted one: from 2 towards 4 at weight
    // 0.25 gives 2.5, and weight 1 replaces it outright.
    b->SetVelocity(v + (want - v) * weight);
    b->SetAngularVelocity(w + (wantSpin - w) * weight);
}

// Zero is also the answer for a bad index or a muscle without a joint, so it does not prove that a
// joint holds.
float Puppet::JointGap(int index) const {
    return index >= 0 && index < int(muscles.size()) ? muscles[size_t(index)].joint.Gap() : 0.0f;
}

Vec3 Puppet::JointAngles(int index) const {
    return index >= 0 && index < int(muscles.size()) ? muscles[size_t(index)].joint.AnglesDegrees()
                                                     : Vec3(0.0f);
}

}  // namespace ty

// RagdollFixture: a physics engine with the course figure under a Ragdoll controller, built inactive so
// the controller wakes with its configuration, plus a recorder of OnRagdollReset.
#pragma once

#include <functional>

#include "content/Humanoid.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/puppet/Puppet.h"
#include "game/Course/Ragdoll.h"

namespace ty::testing {

// Settings for one figure. The placement and state go to the humanoid builder, the three numbers
// to the Ragdoll controller, before either wakes.
struct FigureSetup {
    Vec3 position{0.0f};
    Quat rotation = IdentityRotation();
    PuppetState state = PuppetState::Alive;
    float waitTime = 0.5f;
    float checkIntervall = 1.0f;
    float powerMultiplier = 1.0f;
    // Runs before the figure wakes: add and configure companions on the ragdoll's object.
    std::function<void(SceneObject& figure)> extra;
};

class RagdollTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Cleared here as well as at construction, because some tests call TearDown and SetUp
        // again for each case.
        resets_ = 0;
        onReset_ = nullptr;
        ::Ragdoll::OnRagdollReset.Add(this, [this] {
            ++resets_;
            if (onReset_)
                onReset_();
        });
    }
    void TearDown() override {
        ::Ragdoll::OnRagdollReset.Remove(this);
        // The event is static and outlives the world, so the listener is removed by its key before
        // the base class tears the world down.
        PhysicsTest::TearDown();
    }

    ::Ragdoll& Figure(const FigureSetup& setup = {}) {
        SceneObject& holder = SceneObject::Create("course");
        holder.SetActive(false);
        content::HumanoidOptions options;
        options.position = setup.position;
        options.rotation = setup.rotation;
        options.state = setup.state;
        puppet_ = &content::BuildHumanoid(&holder.GetTransform(), options);
        ragdoll_ = &puppet_->GetObject().Add<::Ragdoll>();
        ragdoll_->puppet = puppet_;
        ragdoll_->hips = &Body(0);
        ragdoll_->startPushRigidbody = &Body(puppet_->MuscleIndex("LowerSpine"));
        ragdoll_->waitTime = setup.waitTime;
        ragdoll_->checkIntervall = setup.checkIntervall;
        ragdoll_->powerMultiplier = setup.powerMultiplier;
        // Runs last while the holder is still inactive, so the hook can already use the puppet and
        // the controller, and whatever it adds wakes with its fields set.
        if (setup.extra)
            setup.extra(puppet_->GetObject());
        holder.SetActive(true);
        return *ragdoll_;
    }

    // The index must be a valid one; index 0 is the hips.
    RigidBody& Body(int muscle) { return *puppet_->muscles[size_t(muscle)].rigidbody; }
    RigidBody& Hips() { return Body(0); }
    RigidBody& PushBody() { return *ragdoll_->startPushRigidbody; }
    Vec3 HipsPosition() { return Hips().GetTransform().Position(); }
    void SetAllVelocities(const Vec3& v) {
        for (const Muscle& m : puppet_->muscles) {
            m.rigidbody->SetVelocity(v);
            m.rigidbody->SetAngularVelocity(Vec3(0.0f));
        }
    }
    void ZeroGravity() { Physics::SetGravity(Vec3(0.0f)); }

    Puppet* puppet_ = nullptr;
    ::Ragdoll* ragdoll_ = nullptr;
    int resets_ = 0;
    // Called from within the reset event, after the count goes up, so a test can record the state
    // at that very moment rather than after the following wait.
    std::function<void()> onReset_;
};

}  // namespace ty::testing

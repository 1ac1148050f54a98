// PuppetFixture: a physics engine with the course figure built on a ground plane, and measures of how the
// figure holds together.
#pragma once

#include <cmath>

#include "content/Humanoid.h"
#include "content/HumanoidParts.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/puppet/Puppet.h"

namespace ty::testing {

class PuppetTest : public PhysicsTest {
  protected:
    Puppet& Figure(content::HumanoidOptions options = {}) {
        puppet_ = &content::BuildHumanoid(nullptr, options);
        return *puppet_;
    }
    RigidBody& Body(int muscle) { return *puppet_->muscles[size_t(muscle)].rigidbody; }
    RigidBody& Hips() { return Body(0); }
    Vec3 Position(int muscle) { return Body(muscle).GetTransform().Position(); }

    // The widest any joint is pulled apart right now.
    float WorstGap() const {
        float worst = 0.0f;
        for (size_t i = 0; i < puppet_->muscles.size(); ++i)
            worst = std::max(worst, puppet_->JointGap(int(i)));
        return worst;
    }
    int JointCount() const {
        int n = 0;
        for (const Muscle& m : puppet_->muscles)
            n += m.joint.Exists();
        return n;
    }
    bool AllFinite() {
        for (const Muscle& m : puppet_->muscles) {
            const Transform& t = m.rigidbody->GetTransform();
            if (!IsFinite(t.Position()) || !IsFinite(t.Rotation()) || !IsFinite(m.rigidbody->Velocity()))
                return false;
        }
        return true;
    }
    // Distance between a body and where its target bone wants it.
    float TargetError(int muscle) const {
        const RigidPose want = puppet_->TargetPoseOf(muscle);
        return glm::length(puppet_->muscles[size_t(muscle)].rigidbody->GetTransform().Position() -
                           want.position);
    }

    Puppet* puppet_ = nullptr;
};

}  // namespace ty::testing

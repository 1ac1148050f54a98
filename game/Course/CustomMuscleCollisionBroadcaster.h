// CustomMuscleCollisionBroadcaster: sits on one muscle of the figure and passes the collisions that begin
// on it to onMuscleCollision, while its puppet exists and is active and enabled.
//
// Configuration: `puppet`, `muscleIndex`. Copies take the configuration, not the listeners.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Contact.h"
#include "engine/puppet/Puppet.h"

class CustomMuscleCollisionBroadcaster : public ty::Component {
  public:
    using MuscleCollisionDelegate =
        std::function<void(CustomMuscleCollisionBroadcaster&, const ty::Contact&)>;

    ty::Ref<ty::Puppet> puppet;
    int muscleIndex = -1;
    ty::Event<CustomMuscleCollisionBroadcaster&, const ty::Contact&> onMuscleCollision;

    CustomMuscleCollisionBroadcaster() = default;
    CustomMuscleCollisionBroadcaster(const CustomMuscleCollisionBroadcaster& other)
        : Component(other), puppet(other.puppet), muscleIndex(other.muscleIndex) {}

    void OnContactBegin(const ty::Contact& contact) override {
        if (puppet && puppet->IsActiveAndEnabled())
            onMuscleCollision.Raise(*this, contact);
    }
};

// MuscleContactRelay: sits on a muscle's object and passes that muscle's contacts on as events, so game
// code can listen to one muscle's hits without a component of its own on every part.
//
// Events carry the relay (its `muscleIndex` and `puppet`) and the contact as physics reports it; they are
// raised in every puppet state and mode, so listeners decide what counts. Puppet::AddMuscle puts one on
// each muscle. Copies take the configuration, not the listeners. Depends on engine/physics (Contact).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace ty {

class Puppet;

class MuscleContactRelay : public Component {
  public:
    Ref<Puppet> puppet;
    int muscleIndex = -1;

    Event<MuscleContactRelay&, const Contact&> onContactBegin;
    Event<MuscleContactRelay&, const Contact&> onContactStay;
    Event<MuscleContactRelay&, const Contact&> onContactEnd;

    MuscleContactRelay() = default;
    MuscleContactRelay(const MuscleContactRelay& other)
        : Component(other), puppet(other.puppet), muscleIndex(other.muscleIndex) {}

    void OnContactBegin(const Contact& contact) override { onContactBegin.Raise(*this, contact); }
    void OnContactStay(const Contact& contact) override { onContactStay.Raise(*this, contact); }
    void OnContactEnd(const Contact& contact) override { onContactEnd.Raise(*this, contact); }
};

}  // namespace ty

// RagdollActivator: when a level is lost, the posed (sitting) character is swapped for a limp ragdoll copy in
// the same pose; when the next level is prepared, the copy goes and the character is back.
//
// One per scene: the first to wake is Instance, a later one destroys its own object. Listens to
// GameManager::OnLevelFail and OnPrepareLevel while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/RagdollKit/PoseCopy.h"

class RagdollActivator : public ty::Component {
  public:
    static inline ty::Ref<RagdollActivator> Instance;

    ty::Ref<ty::SceneObject> Ragdoll;  // the template copied at a loss
    ty::Ref<ty::SceneObject> sittingCharacter;
    ty::Ref<ty::SceneObject> tmpRagdoll;  // the copy standing in for the character

    RagdollActivator() = default;
    RagdollActivator(const RagdollActivator& other)
        : ty::Component(other), Ragdoll(other.Ragdoll), sittingCharacter(other.sittingCharacter) {}

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void ActivateRagdoll();
    void Prepare();

  private:
    PoseCopy pose_;
};

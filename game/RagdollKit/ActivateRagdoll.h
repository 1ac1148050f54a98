// ActivateRagdoll: swaps any posed figure for a ragdoll copy in the same pose, on request
// (SpawnRagdoll), and clears every copy when the next level is prepared.
//
// Takes Instance when it wakes. Listens to GameManager::OnPrepareLevel while enabled. The copies list is
// filled only by SpawnRagdoll, so it never grows in a steady frame.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/RagdollKit/PoseCopy.h"

class ActivateRagdoll : public ty::Component {
  public:
    static inline ty::Ref<ActivateRagdoll> Instance;

    ty::Ref<ty::SceneObject> ragdoll;  // the template
    std::vector<ty::Ref<ty::SceneObject>> lastRagdolls;

    ActivateRagdoll() = default;
    ActivateRagdoll(const ActivateRagdoll& other) : ty::Component(other), ragdoll(other.ragdoll) {}

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // Hides `source`'s object and shows a ragdoll copy in its place and pose; the copy, or null when there is
    // no template.
    ty::SceneObject* SpawnRagdoll(ty::Transform& source);
    void Prepare();

  private:
    PoseCopy pose_;
};

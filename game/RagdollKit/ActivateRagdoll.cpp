/*
 * Hides the source figure, clones the ragdoll template at its position, copies the pose over and
 * shows the clone. Prepare destroys the clones listed in lastRagdolls but does not show the
 * sources again; that is left to their owners.
 */
#include "game/RagdollKit/ActivateRagdoll.h"

#include "engine/core/Log.h"
#include "game/Template/GameManager.h"

void ActivateRagdoll::OnWake() {
    Instance = this;
    lastRagdolls.clear();
}

void ActivateRagdoll::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { Prepare(); });
}

void ActivateRagdoll::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

ty::SceneObject* ActivateRagdoll::SpawnRagdoll(ty::Transform& source) {
    if (!ragdoll) {
        ty::Log::Warning("ActivateRagdoll '{}': no ragdoll template; '{}' stays as it is", GetObject().Name(),
                         source.GetObject().Name());
        return nullptr;
    }
    source.GetObject().SetActive(false);
    // The clone starts with the source's position but the template's own rotation.
    ty::SceneObject& copy = ty::Clone(*ragdoll, source.Position(), ragdoll->GetTransform().Rotation());
    // The source is hidden by now; its pose is read from its own objects all the same.
    pose_.Copy(source, copy.GetTransform());
    // Activation follows the pose copy, so a clone of a hidden template appears already posed.
    copy.SetActive(true);
    lastRagdolls.emplace_back(&copy);
    return &copy;
}

void ActivateRagdoll::Prepare() {
    for (const ty::Ref<ty::SceneObject>& copy : lastRagdolls) {
        // A copy may have been destroyed elsewhere in the meantime, so empty references are
        // skipped.
        if (copy)
            ty::Destroy(*copy);
    }
    lastRagdolls.clear();
}

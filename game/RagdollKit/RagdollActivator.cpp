/*
 * Swaps a character for a posed clone on the level-fail event and swaps it back on the prepare
 * event. tmpRagdoll carries the clone from one to the other, and both handlers destroy what it
 * holds before going on.
 */
#include "game/RagdollKit/RagdollActivator.h"

#include "engine/core/Log.h"
#include "game/Template/GameManager.h"

void RagdollActivator::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Log::Debug("RagdollActivator '{}': another one is live; this copy removes itself",
                       GetObject().Name());
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
}

void RagdollActivator::OnEnabled() {
    GameManager::OnLevelFail.Add(this, [this] { ActivateRagdoll(); });
    GameManager::OnPrepareLevel.Add(this, [this] { Prepare(); });
}

void RagdollActivator::OnDisabled() {
    GameManager::OnLevelFail.Remove(this);
    GameManager::OnPrepareLevel.Remove(this);
}

void RagdollActivator::ActivateRagdoll() {
    if (!Ragdoll || !sittingCharacter) {
        ty::Log::Warning("RagdollActivator '{}': needs a ragdoll template and a sitting character; no swap",
                         GetObject().Name());
        return;
    }
    // A second loss before the level is prepared again must not leave the first copy behind.
    if (tmpRagdoll)
        ty::Destroy(*tmpRagdoll);
    ty::Transform& sitting = sittingCharacter->GetTransform();
    ty::SceneObject& copy = ty::Clone(*Ragdoll, sitting.Position(), Ragdoll->GetTransform().Rotation());
    tmpRagdoll = &copy;
    // Posing comes before both SetActive calls: Collect skips inactive children, and whatever
    // reacts to the copy's activation should find it already in the character's pose.
    pose_.Copy(sitting, copy.GetTransform());
    sittingCharacter->SetActive(false);
    copy.SetActive(true);
}

void RagdollActivator::Prepare() {
    if (tmpRagdoll)
        ty::Destroy(*tmpRagdoll);
    // With no loss before it, tmpRagdoll is already empty and Prepare just makes sure the
    // character is shown.
    tmpRagdoll = nullptr;
    if (sittingCharacter)
        sittingCharacter->SetActive(true);
}

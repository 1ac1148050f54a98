/*
 * Keeps one health record per puppet muscle and makes the records whole again at each reset of the
 * ragdoll. OnFirstFrame builds the list in muscle order, and ResetRagdollHealth, subscribed while
 * the component is enabled, walks it. A reset raised before the list is built finds it empty and
 * only clears the disconnected count.
 */
#include "game/Course/RagdollCollisionHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/CustomMuscleCollisionBroadcaster.h"
#include "game/Course/Ragdoll.h"

void RagdollCollisionHandler::OnWake() {
    Instance = this;
}

void RagdollCollisionHandler::OnFirstFrame() {
    if (!puppet)
        puppet = Get<ty::Puppet>();
    if (!puppet) {
        ty::Log::Error("RagdollCollisionHandler '{}': no Puppet on this object; the bones get no records",
                       GetObject().Name());
        return;
    }
    boneDataList.clear();
    boneDataList.reserve(puppet->muscles.size());
    for (size_t i = 0; i < puppet->muscles.size(); ++i) {
        const ty::Muscle& m = puppet->muscles[i];
        BoneData& bone = boneDataList.emplace_back();
        // A muscle without a body still gets a record, so places in the list keep matching muscle
        // indices.
        bone.boneTransform = m.rigidbody ? &m.rigidbody->GetTransform() : nullptr;
        bone.maxHealth = boneHealth;
        bone.currentHealth = boneHealth;
        // The record's place is the muscle's index; keeping it lets a reset reconnect the right muscle.
        bone.muscleIndex = int(i);
    }
}

void RagdollCollisionHandler::OnEnabled() {
    Ragdoll::OnRagdollReset.Add(this, [this] { ResetRagdollHealth(); });
}

void RagdollCollisionHandler::OnDisabled() {
    Ragdoll::OnRagdollReset.Remove(this);
}

void RagdollCollisionHandler::OnDestroyed() {
    if (puppet) {
        // Takes this object off every broadcaster found under the puppet, so none keeps a handler
        // for it after it is gone.
        std::vector<CustomMuscleCollisionBroadcaster*> broadcasters;
        puppet->GetObject().FindAllInChildren(broadcasters, true);
        for (CustomMuscleCollisionBroadcaster* b : broadcasters)
            b->onMuscleCollision.Remove(this);
    }
    if (Instance.Get() == this)
        Instance = nullptr;
}

void RagdollCollisionHandler::ResetRagdollHealth() {
    for (BoneData& bone : boneDataList) {
        if (bone.disconnected) {
            bone.disconnected = false;
            if (puppet)
                puppet->ReconnectMuscle(bone.muscleIndex);
        }
        // Reads boneHealth as it is now, so a value changed since the first frame takes effect at
        // the next reset.
        bone.currentHealth = boneHealth;
    }
    currentDisconnected = 0;
}

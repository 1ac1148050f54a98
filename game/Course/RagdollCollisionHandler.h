// RagdollCollisionHandler: one health record per muscle of the figure, put back whole at every reset —
// disconnected muscles are reconnected (with everything below them) and every bone's health restored.
// Hits change nothing here; the records keep their reset state for whatever breaks bones later.
//
// The last copy to wake becomes Instance. Configuration: `boneHealth`; the puppet on the same object is
// taken when the first frame begins (or `puppet` as configured).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/puppet/Puppet.h"

class CustomMuscleCollisionBroadcaster;

struct BoneData {
    ty::Ref<ty::Transform> boneTransform;  // the muscle's body
    float maxHealth = 0.0f;
    float currentHealth = 0.0f;
    int muscleIndex = -1;
    bool disconnected = false;
};

class RagdollCollisionHandler : public ty::Component {
  public:
    static inline ty::Ref<RagdollCollisionHandler> Instance;

    ty::Ref<ty::Puppet> puppet;
    std::vector<BoneData> boneDataList;
    float boneHealth = 100.0f;
    int currentDisconnected = 0;

    // Handler of Ragdoll::OnRagdollReset.
    void ResetRagdollHealth();
    // Muscle hits take nothing from the bones.
    void OnMuscleCollision(CustomMuscleCollisionBroadcaster&, const ty::Contact&) {}

    void OnWake() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

/*
 * Shows a signed amount and uses the collider's enabled state as the record of whether the gate is
 * open. Entering only closes the gate; Apply works out the new count without changing the gate or
 * checking that it is open.
 */
#include "game/LevelKit/MultiplyGate.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/GameManager.h"

void MultiplyGate::OnWake() {
    if (!gateCollider)
        gateCollider = Get<ty::Collider>();
    if (signum != 0 && signum != 1) {
        ty::Log::Warning("MultiplyGate '{}': signum {} is neither 0 (+) nor 1 (-); read as +",
                         GetObject().Name(), signum);
        // Corrected before the label and pictures are set, so they agree with Apply.
        signum = 0;
    }
    if (label)
        label->SetText((signum == 0 ? "+" : "-") + std::to_string(amount));
    if (plusSprite)
        plusSprite->SetActive(signum == 0);
    if (minusSprite)
        minusSprite->SetActive(signum == 1);
}

void MultiplyGate::OnEnabled() {
    // The callback is tied to this component and removed on disabling, so a disabled gate is not
    // reopened by a prepared level.
    GameManager::OnPrepareLevel.Add(this, [this] {
        if (gateCollider)
            gateCollider->SetEnabled(true);
    });
}

void MultiplyGate::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
}

void MultiplyGate::OnTriggerBegin(ty::Collider& other) {
    if (!LevelKit::InLayerMask(playerLayer, LevelKit::EnteringObject(other).Layer()))
        return;
    if (gateCollider)
        gateCollider->SetEnabled(false);
}

int MultiplyGate::Apply(int count) const {
    // With amount 5 and signum 1, a count of 3 gives -2, raised to 0.
    return std::max(0, signum == 0 ? count + amount : count - amount);
}

bool MultiplyGate::IsOpen() const {
    return gateCollider && gateCollider->IsEnabled();
}

/*
 * Turns game time into payments: each frame adds to elapsed, and every full cycle in it pays the
 * machine's current earnings into the player's wallet. The Production itself lives in the manager
 * and is looked up afresh by index each frame, so no pointer to it is kept.
 */
#include "game/Economy/ProductionMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Economy/PlayerMoneyAccount.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/UiParticlePlayer.h"

namespace KestroGames {

namespace {
// A frame never holds more cycles than this (a long hitch pays these and drops the rest of the backlog).
constexpr int kMostPaymentsPerFrame = 4;
}  // namespace

Production* ProductionMachine::Machine() const {
    if (!manager || groupIndex >= manager->unlockables.size())
        return nullptr;
    Unlockable& group = manager->unlockables[groupIndex];
    return machineIndex < group.production.size() ? &group.production[machineIndex] : nullptr;
}

void ProductionMachine::OnWake() {
    if (!player)
        player = Player::Instance;
}

void ProductionMachine::OnFrame() {
    Production* machine = Machine();
    if (!machine || !machine->isUnlocked)
        return;
    const float cycle = machine->spawnTime;
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(cycle > 0.0f) || !std::isfinite(cycle)) {
        if (!warnedCycle_)
            ty::Log::Warning(
                "machine '{}': cycle time {} is not a positive number of seconds; it pays nothing",
                GetObject().Name(), cycle);
        warnedCycle_ = true;
        return;
    }
    elapsed += ty::Time::Delta();
    PlayerMoneyAccount account(player.Get());
    // With a cycle of 0.5 and 2.6 elapsed, four payments leave 0.6; that still covers a cycle, so
    // it is dropped. A remainder shorter than a cycle carries over.
    for (int paid = 0; elapsed >= cycle; ++paid) {
        if (paid == kMostPaymentsPerFrame) {
            elapsed = 0.0f;
            break;
        }
        elapsed -= cycle;
        const float amount = machine->GetEarnings(true);
        ProductionManager::EarnMoney(account, amount);
        // Only the flight is capped: a payment of 50 shows 6 coins by default.
        if (UiParticlePlayer* flights = UiParticlePlayer::Instance.Get())
            flights->ShowMoneyFlight(&GetTransform(), std::min(amount, float(flightParticles)));
    }
}

}  // namespace KestroGames

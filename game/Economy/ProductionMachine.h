// ProductionMachine: one machine of a group standing in the course. While it is switched on it pays its
// earnings (with the bought multiplier) every cycle of game time through ProductionManager::EarnMoney, so
// double income applies and upgrades change what it really pays, and sends a money flight from itself to
// the wallet (a handful of coins, whatever the amount). Its object is shown only while the machine is on, so
// a locked machine neither pays nor moves.
//
// Configuration: the manager, the group's and the machine's index, the wallet (Player::Instance when left
// empty). Nothing is allocated per payment: the flights come from the wallet's pool.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace KestroGames {

class Player;
class Production;
class ProductionManager;

class ProductionMachine : public ty::Component {
  public:
    ty::Ref<ProductionManager> manager;
    size_t groupIndex = 0;
    size_t machineIndex = 0;
    ty::Ref<Player> player;
    // Coins a payment's flight shows at most: a yard of machines paying every few seconds would otherwise
    // keep hundreds of interface particles in the air.
    int flightParticles = 6;

    // Game time since the last payment.
    float elapsed = 0.0f;

    Production* Machine() const;

    void OnWake() override;
    void OnFrame() override;

  private:
    bool warnedCycle_ = false;
};

}  // namespace KestroGames

// PlayerMoneyAccount: the player's wallet as the machine groups see it — what is in it, and paying through
// ChangeMoney so the wallet counter and the money events follow every purchase.
#pragma once

#include "engine/core/Ref.h"
#include "game/Economy/MoneyAccount.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames {

class PlayerMoneyAccount : public MoneyAccount {
  public:
    explicit PlayerMoneyAccount(Player* player) : player_(player) {}

    float Money() const override { return player_ ? player_->money : 0.0f; }
    void ChangeMoney(float amount, bool getDoubleMoney) override {
        if (player_)
            player_->ChangeMoney(amount, getDoubleMoney);
    }

  private:
    ty::Ref<Player> player_;
};

}  // namespace KestroGames

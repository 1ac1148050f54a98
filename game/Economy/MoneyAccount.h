// MoneyAccount: what the machine groups need of the wallet — how much is in it, and a way to pay.
// The course scene adapts the player's profile to it; tests use a plain purse.
#pragma once

namespace KestroGames {

class MoneyAccount {
  public:
    virtual ~MoneyAccount() = default;
    virtual float Money() const = 0;
    // Adds `amount` (negative to pay); gains may be doubled by the double-income bonus.
    virtual void ChangeMoney(float amount, bool getDoubleMoney) = 0;
};

}  // namespace KestroGames

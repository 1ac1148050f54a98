// CoinParticle: one coin of the pool. It pays 1 into the wallet each time it is enabled (doubled while
// double income runs) and hides itself `lifetime` seconds later.
#pragma once

#include "engine/core/Component.h"

class CoinParticle : public ty::Component {
  public:
    float timer = 0.0f;     // seconds since the coin was enabled
    float lifetime = 3.0f;  // configuration: how long a coin stays in the world
    float value = 1.0f;     // configuration: what one coin pays

    CoinParticle() = default;
    CoinParticle(const CoinParticle& other)
        : Component(other), timer(0.0f), lifetime(other.lifetime), value(other.value) {}

    void OnEnabled() override;
    void OnFrame() override;

  private:
    bool warnedNoWallet_ = false;
};

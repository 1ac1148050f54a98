// UiParticlePlayer: interface particles of the wallet — money that flies to the wallet icon, the icon's
// pulse when it arrives, and confetti. A money flight announces its amount; the whole announced sum is
// paid when the first particle of any flight reaches the wallet (each flight copy's arrival event is bound
// to ParticleReachedMoney when the pools are filled).
//
// Configuration: the two effect templates, the wallet icon (`moneyImage`, also the flights' attractor),
// the default emitter (`cameraTarget`), the wallet (`player`; Player::Instance when unset) and the pool
// sizes. Copies are made inactive under this component's own transform, which must lie under a canvas.
// The last copy to wake is Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/Template/RingPool.h"

namespace ty {
class UiParticleEffect;
}

namespace KestroGames {

class Player;

class UiParticlePlayer : public ty::Component {
  public:
    static inline ty::Ref<UiParticlePlayer> Instance;

    // Configuration (scene data).
    ty::Ref<ty::Transform> cameraTarget;
    ty::Ref<Player> player;
    ty::Ref<ty::UiParticleEffect> moneyCollectorEffect;
    ty::Ref<ty::Transform> moneyImage;
    ty::Ref<ty::UiParticleEffect> confettiEffect;
    int poolSize = 250;
    int confettiPoolSize = 2;
    // A flight shows at most this many particles, spread over `flightSpread` seconds.
    int maxFlightParticles = 50;
    float flightSpread = 0.25f;
    // The wallet pulse: grow to this many times the icon's size and back, at this speed.
    float pulseScale = 1.5f;
    float pulseSpeed = 8.0f;

    RingPool<ty::UiParticleEffect> confettiPool;
    RingPool<ty::UiParticleEffect> moneyCollectorPool;

    // State.
    float currentCollectingAmount = 0.0f;
    bool isBumping = false;

    void OnWake() override;
    void OnDisabled() override;

    void Confetti();
    // A flight from `startPos` that announces `amount`.
    void CollectMoney(ty::Transform* startPos, float amount);
    // A flight from `cameraTarget`; it announces nothing.
    void CollectMoney(float amount);
    // A flight of `amount` coins (at most maxFlightParticles) from `startPos` that announces nothing: for
    // money already paid (a machine's earnings).
    void ShowMoneyFlight(ty::Transform* startPos, float amount);
    // One particle from `startPos` after `time` seconds, announcing `amount`.
    void CollectOneMoney(ty::Transform* startPos, float time, float amount);
    // Pays everything announced so far and pulses the wallet icon.
    void ParticleReachedMoney();
    void LastParticleReachedMoney() {}
    void Play() {}

  private:
    void Fill(const ty::Ref<ty::UiParticleEffect>& source, int count, RingPool<ty::UiParticleEffect>& pool,
              const char* what, bool moneyFlight);
    void StartFlight(ty::Transform* startPos, float amount);
    bool ValidAmount(float amount, const char* operation) const;
    ty::Routine WalletPulse();
};

}  // namespace KestroGames

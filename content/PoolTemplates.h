// PoolTemplates: the templates behind the coin and effect pools — the coin, the impact burst, the
// explosion, the money flight and the confetti — and AddParticlePools, which builds the course's world
// pool and its interface particle player wired to them.
//
// The coin is a small gold disc with a swept body (only when fast, see kThinnestCourseSolid) on layer "Coin",
// which meets neither itself nor "Ragdoll": piled coins would cost the physics dearly, and coins must never
// push the figure. Every template is built inactive, so its copies wait for their turn without waking.
#pragma once

#include "engine/core/Transform.h"

namespace ty {
class SceneObject;
}
namespace KestroGames {
class Player;
class UiParticlePlayer;
}  // namespace KestroGames
class ParticlePool;

namespace content {

// The thinnest solid a coin can meet on the course: the spring's top plate (0.1 m); walls, ramps and the
// other hazards' parts are thicker. A coin moving less than half of it in a step cannot pass through it, so
// it sweeps only when faster (2.5 m/s at the default step).
inline constexpr float kThinnestCourseSolid = 0.1f;

// The coins' layer; defines "Coin" at index 9 when no layer has that name, and makes sure coins meet
// neither each other nor the figure.
int CoinLayer();

ty::SceneObject& BuildCoinTemplate();
ty::SceneObject& BuildHitBurstTemplate();
ty::SceneObject& BuildExplosionTemplate();
// The flight emits one particle at the start unless CollectMoney sets its bursts; it flies to its
// attractor (the wallet icon, set by the particle player).
ty::SceneObject& BuildMoneyFlightTemplate();
ty::SceneObject& BuildConfettiTemplate();

struct ParticlePoolOptions {
    ty::Transform* worldParent = nullptr;      // where the world pool object goes (null: the scene root)
    ty::Transform* interfaceParent = nullptr;  // a transform under a screen canvas; null: no particle player
    ty::Transform* walletIcon = nullptr;       // the icon money flies to and that pulses
    ty::Transform* cameraTarget = nullptr;     // emitter of flights that name no start
    KestroGames::Player* wallet = nullptr;     // null: Player::Instance when paying
    int coinPoolSize = 300;
    int hitPoolSize = 10;
    int moneyFlightPoolSize = 250;
};

struct ParticlePools {
    ParticlePool* pool = nullptr;
    KestroGames::UiParticlePlayer* interfaceParticles = nullptr;
};

// Builds the templates and the pool objects; the pools fill as they wake, before this returns.
ParticlePools AddParticlePools(const ParticlePoolOptions& options = {});

}  // namespace content

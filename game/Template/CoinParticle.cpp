/*
 * Payment happens at the moment of enabling, not when the coin disappears; the frames after that
 * only count up to `lifetime` and hide the object, ready to be enabled again.
 */
#include "game/Template/CoinParticle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/SaveLoad/Player.h"

void CoinParticle::OnEnabled() {
    timer = 0.0f;
    if (KestroGames::Player::Instance) {
        KestroGames::Player::Instance->ChangeMoney(value, true);
    } else if (!warnedNoWallet_) {
        // Set once per coin, so re-enabling it does not repeat the warning.
        warnedNoWallet_ = true;
        ty::Log::Warning("CoinParticle '{}': no Player in the scene, so the coin pays nothing; add a Player",
                         GetObject().Name());
    }
}

void CoinParticle::OnFrame() {
    timer += ty::Time::Delta();
    if (timer > lifetime) {
        timer = 0.0f;
        GetObject().SetActive(false);
    }
}

/*
 * Shows money flights and confetti from pools of copies made on waking, and settles the money that
 * flights announce. Announcing calls add to currentCollectingAmount; a particle's arrival pays the
 * sum and starts the icon's pulse. Payment therefore hangs on an arrival, not on the call that
 * announced the money. The isBumping flag is shared by arrivals, the pulse and OnDisabled.
 */
#include "game/Template/UiParticlePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiParticleEffect.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/KestroGamesUtils.h"

namespace KestroGames {

void UiParticlePlayer::OnWake() {
    Instance = this;
    // An attractor set on the template itself also avoids the warning, since Fill replaces it only
    // when moneyImage is set.
    if (!moneyImage && moneyCollectorEffect && !moneyCollectorEffect->attractor)
        ty::Log::Warning(
            "UiParticlePlayer '{}': no moneyImage is set, so money flights have nothing to fly to and "
            "announced money is never paid; set moneyImage to the wallet icon",
            GetObject().Name());
    Fill(moneyCollectorEffect, poolSize, moneyCollectorPool, "moneyCollectorEffect", true);
    Fill(confettiEffect, confettiPoolSize, confettiPool, "confettiEffect", false);
}

void UiParticlePlayer::OnDisabled() {
    // Hiding the player ends a running pulse; without this the icon would stay large and never pulse again.
    if (isBumping) {
        isBumping = false;
        if (moneyImage)
            moneyImage->SetLocalScale(ty::Vec3(1.0f));
    }
}

// Builds one pool from a template. Money copies also get room for bursts, the wallet icon as
// attractor and the arrival handler that leads to payment; confetti copies need none of these.
void UiParticlePlayer::Fill(const ty::Ref<ty::UiParticleEffect>& source, int count,
                            RingPool<ty::UiParticleEffect>& pool, const char* what, bool moneyFlight) {
    if (!source) {
        ty::Log::Warning("UiParticlePlayer '{}': no {} template is set; that pool stays empty",
                         GetObject().Name(), what);
        return;
    }
    if (count < 1) {
        ty::Log::Warning("UiParticlePlayer '{}': {} pool size {} is below 1; that pool stays empty",
                         GetObject().Name(), what, count);
        return;
    }
    ty::SceneObject& original = source->GetObject();
    // Remembered because the template is switched off for cloning and must end up as the scene had
    // it.
    const bool wasActive = original.IsActive();
    original.SetActive(false);  // copies wait, inactive, for their turn
    pool.Reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ty::SceneObject& copy = ty::Clone(original, &GetTransform());
        ty::UiParticleEffect* effect = copy.Get<ty::UiParticleEffect>();
        if (moneyFlight) {
            // Room for the longest flight now, so no flight grows a copy's burst list during play.
            effect->bursts.reserve(size_t(std::max(maxFlightParticles, 1)));
            if (moneyImage)
                effect->attractor = moneyImage.Get();
            effect->onParticleArrived.Add(this, [this] { ParticleReachedMoney(); });
        }
        pool.Add(effect);
    }
    original.SetActive(wasActive);
}

bool UiParticlePlayer::ValidAmount(float amount, const char* operation) const {
    if (std::isfinite(amount))
        return true;
    // One NaN announced would never be paid and would swallow every later announcement.
    ty::Log::Error("UiParticlePlayer '{}': {}({}) ignored; the amount must be a finite number",
                   GetObject().Name(), operation, amount);
    return false;
}

void UiParticlePlayer::Confetti() {
    if (ty::UiParticleEffect* effect = confettiPool.Take())
        effect->GetObject().SetActive(true);
}

void UiParticlePlayer::StartFlight(ty::Transform* startPos, float amount) {
    ty::UiParticleEffect* effect = moneyCollectorPool.Take();
    if (!effect)
        return;
    effect->FollowTransform(startPos);
    // The cap is applied while the amount is still a float, so a huge positive amount cannot
    // overflow the cast. With a cap of 50, 1000 gives 50 particles and 3.7 gives 3.
    const int n = int(std::min(amount, float(maxFlightParticles)));
    if (n >= 1) {
        // The first particle leaves at 0 and the last at flightSpread: 6 particles over 0.25
        // seconds are 0.05 apart. A single particle has no gap, which also avoids dividing by
        // zero.
        const float spacing = n >= 2 ? flightSpread / float(n - 1) : 0.0f;
        for (int i = 0; i < n; ++i)
            effect->SetBurst(i, spacing * float(i), 1);
    }
    effect->GetObject().SetActive(true);
    effect->Play();
}

void UiParticlePlayer::CollectMoney(ty::Transform* startPos, float amount) {
    if (!ValidAmount(amount, "CollectMoney"))
        return;
    StartFlight(startPos, amount);
    // Counted even if the pool had no copy to give; the sum then waits for an arrival from another
    // flight.
    currentCollectingAmount += amount;
}

void UiParticlePlayer::CollectMoney(float amount) {
    if (!ValidAmount(amount, "CollectMoney"))
        return;
    StartFlight(cameraTarget.Get(), amount);
}

void UiParticlePlayer::ShowMoneyFlight(ty::Transform* startPos, float amount) {
    if (!ValidAmount(amount, "ShowMoneyFlight"))
        return;
    StartFlight(startPos, amount);
}

void UiParticlePlayer::CollectOneMoney(ty::Transform* startPos, float time, float amount) {
    if (!ValidAmount(amount, "CollectOneMoney"))
        return;
    // Added before the pool is asked, so the announcement survives when no copy is available.
    currentCollectingAmount += amount;
    ty::UiParticleEffect* effect = moneyCollectorPool.Take();
    if (!effect)
        return;
    effect->FollowTransform(startPos);
    effect->SetBurst(0, time, 1);
    effect->GetObject().SetActive(true);
    effect->Play();
}

void UiParticlePlayer::ParticleReachedMoney() {
    // Amounts are checked only for being finite, so the sum can be negative. It is then carried,
    // not paid: -5 followed by 20 pays 15.
    if (currentCollectingAmount > 0.0f) {
        Player* wallet = player ? player.Get() : Player::Instance.Get();
        if (wallet) {
            wallet->ChangeMoney(currentCollectingAmount, true);
            // Cleared only once a wallet has been paid, so the flight's remaining particles do not
            // pay the same sum again.
            currentCollectingAmount = 0.0f;
        } else {
            ty::Log::Warning("UiParticlePlayer '{}': no Player to pay {} into; kept until one exists",
                             GetObject().Name(), currentCollectingAmount);
        }
    }
    // Only one pulse at a time; arrivals during a pulse only pay (and start no routine).
    if (!isBumping && IsActiveAndEnabled())
        StartRoutine(WalletPulse());
}

ty::Routine UiParticlePlayer::WalletPulse() {
    if (isBumping)
        co_return;
    isBumping = true;
    // Each pulse starts from scale 1, so a leftover scale cannot build up from pulse to pulse.
    if (moneyImage)
        moneyImage->SetLocalScale(ty::Vec3(1.0f));
    co_await Utils::KestroGamesUtils::Bump(pulseScale, moneyImage, pulseSpeed, 0.0f, 1, ty::Vec3(1.0f));
    if (moneyImage)
        moneyImage->SetLocalScale(ty::Vec3(1.0f));
    // The flag is held until the end of the frame, so an arrival just as the pulse finishes does
    // not start another at once.
    co_await ty::EndOfFrame();
    isBumping = false;
}

}  // namespace KestroGames

/*
 * Changes the wallet, stores the course level number and plays the loading overlay. A wallet
 * change runs in a fixed order: check the amount, double it if due, add it, rewrite the counter,
 * raise both events, so listeners already see the new total. The level number lives in the
 * settings store, and the overlay runs as a routine stepped at frame ends.
 */
#include "game/SaveLoad/Player.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/NumberShortener.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/Services/Ads/RewardedManager.h"

namespace KestroGames {

namespace {
// The overlay's bar grows by this much per frame.
constexpr float kLoadingStep = 0.2f;
constexpr int kMoneyDecimals = 2;
}  // namespace

void Player::OnWake() {
    Instance = this;
    JsonSaveSystem::Init("");
}

void Player::ChangeMoney(float amount, bool getDoubleMoney) {
    // One NaN or infinity would poison the wallet and every save after it.
    if (!std::isfinite(amount)) {
        ty::Log::Error("Player '{}': ChangeMoney({}) ignored; the amount must be a finite number",
                       GetObject().Name(), amount);
        return;
    }
    // Only gains double: with the bonus on, 50 becomes 100 and the amount event carries 100, while
    // -50 stays -50.
    if (amount > 0.0f && getDoubleMoney && RewardedManager::Instance &&
        RewardedManager::Instance->EarnDoubleIncome)
        amount *= 2.0f;
    money += amount;
    if (moneyText)
        moneyText->SetText(NumberShortener::ConvertIntoWriting(money, kMoneyDecimals));
    OnPlayerMoneyChanged.Raise();
    OnPlayerMoneyChangedAmount.Raise(amount);
}

int Player::GetLevel() {
    ty::SettingsStore& settings = ty::Settings();
    if (settings.Has(levelkey))
        return settings.GetInt(levelkey);
    settings.SetInt(levelkey, 0);
    return 0;
}

void Player::SetLevel(int value) {
    level = value;
    ty::Settings().SetInt(levelkey, value);
}

void Player::SavePlayer() {
    OnPlayerSaved.Raise();
}

void Player::SetLoadingFill(float amount) {
    if (fillLoadingImage)
        fillLoadingImage->SetFillAmount(amount);
}

void Player::LoadingScreen() {
    StartRoutine(LoadingRoutine());
}

ty::Routine Player::LoadingRoutine() {
    co_await ty::EndOfFrame();
    if (loadingScreen)
        loadingScreen->SetActive(true);
    SetLoadingFill(0.0f);
    float progress = 0.0f;
    while (true) {
        co_await ty::EndOfFrame();
        progress += kLoadingStep;
        // Steps of 0.2 draw the bar at 0.2, 0.4, 0.6 and 0.8; the fifth reaches 1 and hides the
        // overlay instead of drawing a full bar.
        if (progress >= 1.0f)
            break;
        SetLoadingFill(progress);
    }
    if (loadingScreen)
        loadingScreen->SetActive(false);
}

}  // namespace KestroGames

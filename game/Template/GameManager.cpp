/*
 * Runs the round as a small state machine: SetPageState switches the canvases and resets the
 * round's values, while the static events tell other objects what happened. A round goes from the
 * menu through StartGame to LevelFinish, then back to the menu by NextLevel or PlayAgain.
 * `gameOver` is true outside play and gates LevelFinish, and `prepare` remembers that the waiting
 * level has already been announced.
 */
#include "game/Template/GameManager.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Toggle.h"
#include "game/Template/ConfigButton.h"

namespace {
// The frame rate the shell asks for; the platform may cap lower.
constexpr int kTargetFps = 60;
// A second level end inside this much game time is the same end reported twice.
constexpr float kLevelEndGuardSeconds = 0.5f;

ty::Haptics* HapticsService() {
    ty::Haptics* haptics = ty::FindService<ty::Haptics>();
    if (!haptics)
        ty::Log::Debug("GameManager: no haptics service installed; vibration is skipped");
    return haptics;
}
}  // namespace

void GameManager::OnWake() {
    ty::App::SetTargetFps(kTargetFps);
    vibration = true;
    // The first manager outlives scene changes, so another one waking later removes its own object
    // and leaves Instance alone.
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
    } else {
        Instance = this;
        gameOver = true;
        ty::KeepAcrossScenes(GetObject());
        if (ty::Haptics* haptics = ty::FindService<ty::Haptics>())
            haptics->SetEnabled(vibration);
    }
    // The toggle reads "vibration off"; it starts unchecked because vibration starts on.
    if (vibrationButton)
        vibrationButton->SetIsOnWithoutNotify(false);
}

void GameManager::OnFirstFrame() {
    SetPageState(PageState::MainMenu);
}

void GameManager::Show(const ty::Ref<ty::SceneObject>& layer, bool shown) {
    if (layer)
        layer->SetActive(shown);
}

// Hides every layer first, so each case lists only what it shows; the settings menu closes on any
// page change too.
void GameManager::SetPageState(PageState state) {
    Show(MainMenuCanvas, false);
    Show(progressCanvas, false);
    Show(LevelwinCanvas, false);
    Show(GameOverCanvas, false);
    Show(TapToPlay, false);
    if (configBtn)
        configBtn->CloseConfig();

    switch (state) {
        case PageState::MainMenu:
            lvlMultiplier = 0;
            gameOver = true;
            Show(MainMenuCanvas, true);
            // Play clears `prepare`, so the menu announces a level once after a round and not
            // again if it is merely reopened.
            if (!prepare) {
                OnPrepareLevel.Raise();
                prepare = true;
            }
            Show(TapToPlay, true);
            break;
        case PageState::Play:
            prepare = false;
            currentLevelCoins = 0;
            Show(progressCanvas, true);
            gameOver = false;
            break;
        case PageState::LevelWin:
            Show(LevelwinCanvas, true);
            break;
        case PageState::GameOver:
            Show(progressCanvas, true);
            Show(GameOverCanvas, true);
            break;
    }
}

// Listeners of OnNextLevel run before the page changes, while `gameOver` still has its old value.
void GameManager::StartGame() {
    currentLevelCoins = 0;
    OnNextLevel.Raise();
    SetPageState(PageState::Play);
}

void GameManager::NextLevel() {
    OnPrepareLevel.Raise();
    SetPageState(PageState::MainMenu);
}

void GameManager::PlayAgain() {
    SetPageState(PageState::MainMenu);
}

void GameManager::Prepare() {
    OnPrepareLevel.Raise();
}

void GameManager::LevelFinish(bool win) {
    if (gameOver)
        return;
    // Catches a repeat even if play restarted in between: after an end at 12.0, one at 12.3 is
    // dropped and one at 12.5 passes.
    if (ty::Time::Now() - endTimer < kLevelEndGuardSeconds)
        return;
    endTimer = ty::Time::Now();
    // Set before the events, so a listener that calls LevelFinish again returns at once.
    gameOver = true;
    OnLevelEnd.Raise();
    if (win) {
        levelFailCounter = 0;
        OnLevelWin.Raise();
        SetPageState(PageState::LevelWin);
    } else {
        OnLevelFail.Raise();
        SetPageState(PageState::GameOver);
        // Raised last, so listeners of OnLevelFail see the count without this failure, whereas a
        // win clears it before OnLevelWin.
        ++levelFailCounter;
    }
}

// Keeps the largest amount since the menu reset it to 0: with 3 stored, 2 changes nothing and 5
// replaces it.
void GameManager::SetMultiply(int amount) {
    lvlMultiplier = std::max(lvlMultiplier, amount);
}

void GameManager::OnCoinCollect(int amount, bool showImage) {
    if (showImage && !coinImages.empty()) {
        // The images take turns: with four of them, index 5 shows image 1. An amount of 0 shows an
        // image without counting a coin.
        Show(coinImages[size_t(coinIndex) % coinImages.size()], true);
        ++coinIndex;
    }
    if (amount == 0)
        return;
    currentLevelCoins += amount;
    OnCollectCoin.Raise();
    // A coin that lands after the level ended still gets a knock in the hand.
    if (gameOver) {
        if (ty::Haptics* haptics = HapticsService())
            haptics->Play(ty::HapticPreset::RigidImpact);
    }
}

void GameManager::OnNoVibration() {
    ty::Haptics* haptics = HapticsService();
    if (vibration) {
        vibration = false;
        if (haptics)
            haptics->SetEnabled(false);
    } else {
        vibration = true;
        if (haptics) {
            // Enabled before playing, so the player can feel that vibration is back.
            haptics->SetEnabled(true);
            haptics->Play(ty::HapticPreset::Success);
        }
    }
}

void GameManager::ChangeSound() {
    // Switches between mute and full volume; a level in between goes to the far end, 0.4 to 1 and
    // 0.5 to 0.
    ty::Audio::SetMasterVolume(ty::Audio::MasterVolume() < 0.5f ? 1.0f : 0.0f);
}

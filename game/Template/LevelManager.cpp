/*
 * Decides when the player may move on, shows that through the button and markers, and carries out
 * the move. Wallet, upgrade and outside-click events drive it while it is enabled; the first frame
 * sets the starting display, and a delayed second look corrects it. Two separate tests are at
 * work: the first machine's level reveals the canvas, while money and the levels of all current
 * machines decide whether the button can be pressed. The player and production manager are looked
 * up again on later checks if they were not found at first.
 */
#include "game/Template/LevelManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/NumberShortener.h"
#include "game/Economy/Production.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Analytics/KestroAnalytics.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/HighlightButton.h"
#include "game/Template/SoundManager.h"

namespace KestroGames {

namespace {
constexpr int kPriceDecimals = 2;

// The wallet as a whole number for the report; a wallet past what an int holds reports the most it holds.
int WholeMoney(float money) {
    constexpr float kMost = 2147483520.0f;  // the largest float below 2^31
    // The negated comparison also catches NaN, which would otherwise reach the int conversion.
    if (!(money > 0.0f))
        return 0;
    return money >= kMost ? int(kMost) : int(money);
}

void Show(const ty::Ref<ty::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}
}  // namespace

// Each handler is registered under `this`, the key by which OnDisabled removes it. The two lists
// must match, or an event would still call into a disabled component.
void LevelManager::OnEnabled() {
    Player::OnPlayerMoneyChanged.Add(this, [this] { CheckAvailability(); });
    ClickOutsideHandler::OnClickOutside.Add(this, [this] { CloseMenu(); });
    Production::OnProductionUpgrade.Add(this, [this](int l) { CheckAvailabilityAfterUpgrade(l); });
}

void LevelManager::OnDisabled() {
    Player::OnPlayerMoneyChanged.Remove(this);
    ClickOutsideHandler::OnClickOutside.Remove(this);
    Production::OnProductionUpgrade.Remove(this);
}

// References set in the scene are kept; only empty ones are filled from the singletons. Repeated
// calls are cheap and pick up an instance that woke later.
bool LevelManager::FindParts() {
    if (!player)
        player = Player::Instance;
    if (!productionManager)
        productionManager = ProductionManager::Instance;
    return player && productionManager;
}

void LevelManager::OnFirstFrame() {
    if (!FindParts())
        ty::Log::Warning("LevelManager '{}': no {} in the scene; the next course stays closed",
                         GetObject().Name(), player ? "ProductionManager" : "Player");
    if (nextLevelButton)
        nextLevelButton->onClick.Add(this, [this] { GoToNextLevel(); });
    if (hintText)
        hintText->SetText(kHintStart + std::to_string(upgradeLevelNeededToGoToNextLevel));
    if (priceText)
        priceText->SetText(NumberShortener::ConvertIntoWriting(float(price), kPriceDecimals));
    CheckAvailability();
    CloseMenu();
    if (FirstMachineLevel() >= enableButtonAfterLevel) {
        ActivateButton();
    } else {
        HideButton();
        StartRoutine(SecondLook());
    }
}

ty::Routine LevelManager::SecondLook() {
    co_await ty::Seconds(kSecondLookSeconds);
    if (FirstMachineLevel() >= enableButtonAfterLevel)
        ActivateButton();
    else
        HideButton();
}

// Missing or empty groups count as level 0, which keeps the button hidden for any positive
// `enableButtonAfterLevel`.
int LevelManager::FirstMachineLevel() const {
    if (!productionManager || productionManager->unlockables.empty() ||
        productionManager->unlockables[0].production.empty())
        return 0;
    return productionManager->unlockables[0].production[0].level;
}

// No machines at all counts as not ready, so an unfilled list cannot open the way. With the
// default of 50, every machine must stand at 49 or higher.
bool LevelManager::AllUpgrades() {
    if (!productionManager || productionManager->currentProductions.empty())
        return false;
    // One level below the hint's number is enough: the hint rounds the last step up.
    const int needed = upgradeLevelNeededToGoToNextLevel - 1;
    for (const Production* machine : productionManager->currentProductions) {
        if (!machine || machine->level < needed)
            return false;
    }
    return true;
}

void LevelManager::ShowMarkers(bool canMove, bool missing) {
    Show(available, canMove);
    Show(notAvailable, missing);
}

// Either condition is enough to show the button, but both are needed to press it. With the
// upgrades done and too little money, the button is visible but locked and neither marker shows.
void LevelManager::CheckAvailability() {
    FindParts();
    const bool money = player && player->money >= float(price);
    const bool upgrades = AllUpgrades();
    if (nextLevelButton) {
        nextLevelButton->SetInteractable(money && upgrades);
        nextLevelButton->GetObject().SetActive(money || upgrades);
    }
    ShowMarkers(money && upgrades, !upgrades);
}

// With the defaults of 3 and 50, level 3 reveals the button and may highlight it, levels 4 to 48
// keep it locked, and 49 or more runs the full check.
void LevelManager::CheckAvailabilityAfterUpgrade(int l) {
    if (l >= enableButtonAfterLevel) {
        // Only the very level that earns the button draws the eye to it, and only while it is still hidden.
        const bool hidden = !nextLevelCanvas || !nextLevelCanvas->IsActive();
        // This must come before ActivateButton, which makes the canvas active and would leave
        // nothing hidden to point out.
        if (l == enableButtonAfterLevel && hidden && HighlightButton::Instance)
            HighlightButton::Instance->Highlight();
        ActivateButton();
    }
    if (l >= upgradeLevelNeededToGoToNextLevel - 1) {
        CheckAvailability();
    } else {
        // A machine below the needed level already rules the move out, so wallet and other
        // machines need no look.
        if (nextLevelButton)
            nextLevelButton->SetInteractable(false);
        ShowMarkers(false, true);
    }
}

void LevelManager::OpenMenu() {
    if (HighlightButton::Instance)
        HighlightButton::Instance->UnHighlight();
    SoundManager::OpenMenu();
    // Refreshed before the menu is shown, so it never opens with outdated markers.
    CheckAvailability();
    Show(menu, true);
}

void LevelManager::CloseMenu() {
    SoundManager::CloseMenu();
    Show(menu, false);
}

void LevelManager::ActivateButton() {
    Show(nextLevelCanvas, true);
}

void LevelManager::HideButton() {
    Show(nextLevelCanvas, false);
}

// With 5 courses from index 1 in a list of 8, running 3 gives 4, while running 5 gives 0 because 6
// is past the last course. With `courseScenes` 0, running 7 of 8 wraps round to 0.
int LevelManager::NextSceneIndex(int running, int firstCourseScene, int courseScenes, int sceneCount) {
    if (sceneCount <= 0)
        return -1;
    if (courseScenes <= 0)
        return (running + 1) % sceneCount;
    const int next = running + 1;
    const bool nextIsCourse =
        next >= firstCourseScene && next < firstCourseScene + courseScenes && next < sceneCount;
    return nextIsCourse ? next : 0;
}

void LevelManager::GoToNextLevel() {
    FindParts();
    // The price is tested again at the press, since the button state only reflects the last check.
    if (!player || player->money < float(price)) {
        if (nextLevelButton)
            nextLevelButton->SetInteractable(false);
        CheckAvailability();
        return;
    }
    // Reported before the wallet is emptied and the level raised, so the report carries the
    // finished course's level and its final money.
    Analytics::KestroAnalytics::LevelComplete(std::to_string(player->level), player->level,
                                              WholeMoney(player->money));
    // The whole wallet is given up, not only the price, and without a money event: nothing on this course
    // should react to it any more.
    player->money = 0.0f;
    player->SetLevel(player->GetLevel() + 1);
    const int target =
        NextSceneIndex(ty::Scenes::ActiveIndex(), firstCourseScene, courseScenes, ty::Scenes::Count());
    if (target < 0) {
        ty::Log::Error("LevelManager '{}': the build list is empty; no next course to open",
                       GetObject().Name());
        return;
    }
    ty::Scenes::Load(target);
}

}  // namespace KestroGames

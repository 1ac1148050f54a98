/*
 * Runs the upgrade shop: builds a row for each option not yet bought, sells options for the
 * player's money, applies them to the machines and slides sold rows away. upgrades and upgraded
 * share one index, while items holds just the rows still on sale, so positions there shift with
 * each sale. RestorePurchases has to run before SpawnUpgrades, or options already bought get a row
 * again. Money changes arrive at CheckForAvailability, which switches the buttons and the marker;
 * WaitForAffordable watches that marker before it shows the open button.
 */
#include "game/Economy/UpgradeMenu.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeManager.h"
#include "game/Economy/UpgradeMenuElement.h"
#include "game/Economy/UpgradeStore.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Analytics/KestroAnalytics.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/HighlightButton.h"
#include "game/Template/SoundManager.h"

namespace KestroGames {

namespace {

// Course levels on which the open button waits for an affordable upgrade (0 and 1).
constexpr int kLastGuidedCourseLevel = 1;

// "RedApples" -> "Red Apples", so a caption can wrap between the words.
std::string SpacedName(std::string_view name) {
    std::string spaced;
    for (size_t i = 0; i < name.size(); ++i) {
        // The cast is needed because std::isupper is undefined for negative char values.
        if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])))
            spaced += ' ';
        spaced += name[i];
    }
    return spaced;
}

void Show(const ty::Ref<ty::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

}  // namespace

// The handlers capture a plain `this` and are registered under it, so each Add here needs its
// matching Remove in OnDisabled.
void UpgradeMenu::OnEnabled() {
    Production::OnProductionUpgrade.Add(this, [this](int level) { EnableButton(level); });
    ClickOutsideHandler::OnClickOutside.Add(this, [this] { CloseMenu(); });
    Player::OnPlayerMoneyChanged.Add(this, [this] { CheckForAvailability(); });
}

void UpgradeMenu::OnDisabled() {
    Production::OnProductionUpgrade.Remove(this);
    ClickOutsideHandler::OnClickOutside.Remove(this);
    Player::OnPlayerMoneyChanged.Remove(this);
}

// Shows the open button at once when the first machine of the first group has the needed level;
// otherwise hides it and leaves a second look to StartCheck.
void UpgradeMenu::OnFirstFrame() {
    if (!productionManager)
        productionManager = ProductionManager::Instance;
    const ProductionManager* machines = Machines();
    // The tests run from left to right, so neither list is indexed while it is empty.
    const bool reached = machines && !machines->unlockables.empty() &&
                         !machines->unlockables[0].production.empty() &&
                         machines->unlockables[0].production[0].level >= enableButtonAfterLevel;
    if (reached) {
        Show(openMenuButton, true);
        return;
    }
    DisableButton();
    StartRoutine(StartCheck());
}

ty::Routine UpgradeMenu::StartCheck() {
    co_await ty::Seconds(kStartCheckSeconds);
    // Looked up again after the wait, since the manager and the level may have changed meanwhile.
    const ProductionManager* machines = Machines();
    const bool reached = machines && !machines->unlockables.empty() &&
                         !machines->unlockables[0].production.empty() &&
                         machines->unlockables[0].production[0].level >= enableButtonAfterLevel;
    Show(openMenuButton, reached);
}

// The upgrade manager's reference comes first, then the menu's own, then the shared instance. The
// result can be null, so callers have to test it.
ProductionManager* UpgradeMenu::Machines() const {
    if (upgrademanager && upgrademanager->productionManager)
        return upgrademanager->productionManager.Get();
    if (productionManager)
        return productionManager.Get();
    return ProductionManager::Instance.Get();
}

// Applies saved purchases again without taking money or reporting them. The order counts because
// Unlockable overwrites its multiplier and cycle time: of two multipliers for the same kind, the
// one bought last has to be applied last.
void UpgradeMenu::RestorePurchases() {
    // Resized only on a mismatch, so marks already set survive a second call and each option has
    // its flag.
    if (upgraded.size() != upgrades.size())
        upgraded.assign(upgrades.size(), false);
    if (store == nullptr)
        return;
    for (const size_t index : store->BoughtInOrder(upgrades.size())) {
        upgraded[index] = true;
        const ScriptableUpgradeOption& option = upgrades[index];
        AddButtonListener(option.type, option.productionType, option.Value());
    }
}

void UpgradeMenu::SpawnUpgrades() {
    if (upgraded.size() != upgrades.size())
        upgraded.assign(upgrades.size(), false);
    items.reserve(upgrades.size());
    for (size_t i = 0; i < upgrades.size(); ++i) {
        if (!upgraded[i])
            AddItem(i);
    }
    Show(allUpgradesBought, items.empty());
    CheckForAvailability();
}

void UpgradeMenu::OpenMenu() {
    SoundManager::OpenMenu();
    Show(menu, true);
}

void UpgradeMenu::CloseMenu() {
    SoundManager::CloseMenu();
    Show(menu, false);
}

// A row is affordable when it is unsold and costs no more than the money held; the marker shows
// when at least one is. Without a player the money counts as 0.
void UpgradeMenu::CheckForAvailability() {
    const float money = player ? player->money : 0.0f;
    bool any = false;
    for (const ty::Ref<UpgradeMenuElement>& row : items) {
        if (!row)
            continue;
        const bool affordable = !row->sold && row->currentPrice <= money;
        row->SetInteractable(affordable);
        // There is no early exit after the first affordable row, because the remaining buttons
        // have to be refreshed too.
        any = any || affordable;
    }
    Show(upgradeAvailable, any);
}

void UpgradeMenu::EnableButton(int l) {
    if (l < enableButtonAfterLevel)
        return;
    // A level that has not been stored reads as 0 and so counts as guided.
    if (ty::Settings().GetInt(Player::levelkey, 0) <= kLastGuidedCourseLevel)
        StartRoutine(WaitForAffordable());
    else
        Show(openMenuButton, true);
}

ty::Routine UpgradeMenu::WaitForAffordable() {
    // EnableButton can start this routine on several level-ups; the flag lets only the first one
    // go on to wait.
    if (isWaiting)
        co_return;
    isWaiting = true;
    for (;;) {
        if (upgradeAvailable && upgradeAvailable->IsActive()) {
            // Tested before Show below, which would make the button active; the highlight is meant
            // for a button that was still hidden.
            if (!(openMenuButton && openMenuButton->IsActive()) && HighlightButton::Instance) {
                if (highlightPointer)
                    HighlightButton::Instance->highlight = highlightPointer;
                HighlightButton::Instance->Highlight();
            }
            Show(openMenuButton, true);
            co_return;
        }
        co_await ty::Seconds(kAffordableCheckSeconds);
    }
}

void UpgradeMenu::DisableButton() {
    Show(openMenuButton, false);
}

ty::Vec3 UpgradeMenu::FirstRowPosition() const {
    return itemPrefab ? itemPrefab->GetPosition() : ty::Vec3(0.0f);
}

// Leaves room for one row more than there are: with deltaY 100, 4 rows give a height of 500. The
// width is kept.
void UpgradeMenu::SetContentHeight() {
    if (!contentHolder)
        return;
    const ty::Vec2 size = contentHolder->Size();
    contentHolder->SetSize(ty::Vec2(size.x, deltaY * static_cast<float>(items.size() + 1)));
}

// Clones the row template for one option, places the copy one deltaY below the last row, fills it
// in and ties its button to Buy. The template itself stays in place and marks the first row's
// position.
void UpgradeMenu::AddItem(size_t index) {
    if (!itemPrefab || index >= upgrades.size()) {
        ty::Log::Error("UpgradeMenu '{}': no row template or no entry {}; row not added", GetObject().Name(),
                       index);
        return;
    }
    ty::SceneObject& copy = ty::Clone(itemPrefab->GetObject(), itemPrefab->GetTransform().Parent());
    UpgradeMenuElement* row = copy.Get<UpgradeMenuElement>();
    if (row == nullptr) {
        ty::Destroy(copy);
        return;
    }
    if (items.empty() || !items.back()) {
        row->SetPosition(FirstRowPosition());
    } else {
        ty::Vec3 position = items.back()->GetPosition();
        position.y -= deltaY;
        row->SetPosition(position);
    }
    items.push_back(row);

    const ScriptableUpgradeOption& option = upgrades[index];
    const auto kind = static_cast<size_t>(option.productionType);
    // A kind beyond the picture table falls back to picture 0.
    const ProductionPicture& kindPicture = productionImages[kind < productionImages.size() ? kind : 0];
    if (option.type == UpgradeType::MoreSpeed) {
        row->SetImage(kindPicture.sprite, kindPicture.tint);
        row->SetExtraImage(option.sprite, option.spriteTint);
        row->SetPictureText(SpacedName(ProductionTypeSettings::NameOf(option.productionType)));
    } else {
        row->SetImage(option.sprite, option.spriteTint);
        row->DisableExtraImage();
        row->SetPictureText(fmt::format("x{}", option.profitMultiplier));
    }
    row->SetTitle(option.title);
    row->SetDescription(option.description);
    row->SetPrice(option.price);
    row->SetInteractable(player ? player->money : 0.0f);
    if (row->button) {
        // Cleared first, so a press runs only the handler added below.
        row->button->onClick.Clear();
        const ty::Ref<UpgradeMenuElement> rowRef = row;
        // Captures the option's index, which stays right when rows above are sold, and tests the
        // row again at press time because it may be gone by then.
        row->button->onClick.Add(this, [this, index, rowRef] {
            if (rowRef)
                Buy(index, *rowRef.Get());
        });
    }
    copy.SetActive(true);
    SetContentHeight();
}

// Carries a sale through: money, effect on the machines, removal of the row, analytics, then the
// saved record. Whether the row can be paid for is not decided here but by the button state that
// CheckForAvailability sets. MarkSold comes last in the test, so a call refused for its index does
// not mark the row.
void UpgradeMenu::Buy(size_t index, UpgradeMenuElement& row) {
    // The first tap sells the row; it stays on screen for its slide-out but can no longer be bought.
    if (index >= upgrades.size() || upgraded[index] || !row.MarkSold())
        return;
    const ScriptableUpgradeOption& option = upgrades[index];
    // The row is still in items while the money listeners run; its sold mark makes
    // CheckForAvailability leave it switched off.
    if (player)
        player->ChangeMoney(-row.currentPrice, true);
    AddButtonListener(option.type, option.productionType, option.Value());
    RemoveButton(row);

    // The name is the type's followed by the kind's ("MoreSpeedCorn"), put together without the heap.
    std::array<char, 64> name{};
    const auto written = fmt::format_to_n(name.data(), name.size(), "{}{}", UpgradeTypeName(option.type),
                                          ProductionTypeSettings::NameOf(option.productionType));
    // written.size is the full length even when the text was cut, so it is limited to the buffer:
    // a name of 70 characters would be passed as 64.
    Analytics::KestroAnalytics::UpgradeEvent(
        std::string_view(name.data(), std::min(static_cast<size_t>(written.size), name.size())),
        option.price);

    upgraded[index] = true;
    if (store != nullptr)
        store->SaveBought(index);
    SoundManager::Upgrade(0);
}

// Applies the upgrade to the machines straight away and registers nothing. Buy and
// RestorePurchases share it, so a restored purchase acts like a fresh one.
void UpgradeMenu::AddButtonListener(UpgradeType upgradeType, ProductionType productionType, float value) {
    ProductionManager* machines = Machines();
    if (machines == nullptr) {
        ty::Log::Error("UpgradeMenu '{}': no ProductionManager to apply the upgrade to", GetObject().Name());
        return;
    }
    switch (upgradeType) {
        case UpgradeType::MoreSpeed:
            machines->UpgradeProductionSpeed(productionType, value);
            break;
        case UpgradeType::ProfitMultiplier:
            machines->UpgradeProductionMultiplier(productionType, value);
            break;
    }
}

// The row leaves items at once, so it no longer counts as on sale, but its object lives on until
// SlideOut destroys it.
void UpgradeMenu::RemoveButton(UpgradeMenuElement& item) {
    const auto found =
        std::find_if(items.begin(), items.end(),
                     [&item](const ty::Ref<UpgradeMenuElement>& row) { return row.Get() == &item; });
    if (found == items.end())
        return;
    // After the erase this is the position of the first row that was below the sold one, which is
    // where SlideOut starts moving rows up.
    const auto index = static_cast<size_t>(found - items.begin());
    items.erase(found);
    StartRoutine(SlideOut(index, &item));
}

// Moves the sold row left by kSlideDistance while the rows below it rise by one deltaY and wobble.
// If row 1 of 4 is sold, index is 1 and the old rows 2 and 3, now at positions 1 and 2, move up.
ty::Routine UpgradeMenu::SlideOut(size_t index, ty::Ref<UpgradeMenuElement> row) {
    struct Mover {
        ty::Ref<UpgradeMenuElement> row;
        ty::Vec3 initial;
        ty::Vec3 target;
    };
    float elapsed = 0.0f;
    ty::UiRect* rect = row ? row->rectTransform.Get() : nullptr;
    const ty::Vec2 start =
        rect ? rect->AnchoredPosition() : ty::Vec2(row ? row->GetPosition() : ty::Vec3(0.0f));
    const ty::Vec2 end = start - ty::Vec2(kSlideDistance, 0.0f);
    std::vector<Mover> movers;
    movers.reserve(items.size());
    // The rows and their start positions are copied because another sale may change items while
    // this routine waits; index stays right for the copy.
    for (const ty::Ref<UpgradeMenuElement>& other : items) {
        const ty::Vec3 initial = other ? other->GetPosition() : ty::Vec3(0.0f);
        movers.push_back({other, initial, initial + ty::Vec3(0.0f, deltaY, 0.0f)});
    }
    for (;;) {
        // Tested before time is added, so the frame that reaches the end position is still shown
        // before the row is destroyed.
        if (elapsed >= animationDuration) {
            Rearrange();
            if (row)
                ty::Destroy(row->GetObject());
            co_return;
        }
        elapsed += ty::Time::Delta();
        // Limits an overshoot: 0.6 seconds of a 0.5 second slide would give 1.2 and is held at 1.
        const float k = std::clamp(animationDuration > 0.0f ? elapsed / animationDuration : 1.0f, 0.0f, 1.0f);
        const ty::Vec2 at = start + (end - start) * k;
        // rect is a plain pointer taken from the row, so the row is tested each frame before it is
        // used.
        if (rect != nullptr && row)
            rect->SetAnchoredPosition(at);
        else if (row)
            row->SetPosition(ty::Vec3(at, row->GetPosition().z));
        const float wobble = 1.0f + kWobbleMagnitude * std::sin(kWobbleSpeed * elapsed);
        for (size_t i = index; i < movers.size(); ++i) {
            Mover& m = movers[i];
            if (!m.row)
                continue;
            m.row->SetPosition(m.initial + (m.target - m.initial) * k);
            m.row->GetTransform().SetLocalScale(ty::Vec3(wobble, wobble, 1.0f));
        }
        co_await ty::NextFrame();
    }
}

// Puts the remaining rows exactly on their places and undoes the wobble's scale. With deltaY 100,
// row 2 sits 200 below the first position. With no rows left it shows the all-bought sign instead.
void UpgradeMenu::Rearrange() {
    if (items.empty()) {
        LastElementUpgraded();
        return;
    }
    const ty::Vec3 first = FirstRowPosition();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        items[i]->SetPosition(first - ty::Vec3(0.0f, deltaY * static_cast<float>(i), 0.0f));
        items[i]->GetTransform().SetLocalScale(ty::Vec3(1.0f));
    }
    SetContentHeight();
}

void UpgradeMenu::LastElementUpgraded() {
    Show(allUpgradesBought, true);
}

}  // namespace KestroGames

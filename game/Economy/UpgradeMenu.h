// UpgradeMenu: the list of one-time upgrades — one row per entry not yet bought, in catalogue order. A
// bought row slides out to the left while the rows under it move up; a notice shows when nothing is left,
// and a marker on the open button shows while some row is affordable.
//
// The open button shows once the first machine reaches `enableButtonAfterLevel`; on the first two course
// levels it waits, in addition, until some upgrade is affordable and then shows with the highlight pointer.
// Purchases are kept through `store` (when given) and given back by RestorePurchases, which applies them to
// the machines again. Rows are made once, in SpawnUpgrades; a purchase allocates only its routine.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "game/Economy/ScriptableUpgradeOption.h"

namespace ty {
class SceneObject;
class UiRect;
}  // namespace ty

namespace KestroGames {

class Player;
class ProductionManager;
class UpgradeManager;
class UpgradeMenuElement;
class UpgradeStore;

// The picture that stands for one kind of machine.
struct ProductionPicture {
    ty::Sprite sprite;
    ty::Vec4 tint{1.0f};
};

class UpgradeMenu : public ty::Component {
  public:
    using UpgradeType = KestroGames::UpgradeType;

    static constexpr float kSlideDistance = 500.0f;
    static constexpr float kWobbleMagnitude = 0.1f;
    static constexpr float kWobbleSpeed = 15.0f;
    static constexpr double kStartCheckSeconds = 1.5;
    static constexpr double kAffordableCheckSeconds = 1.0;

    // Configuration.
    int enableButtonAfterLevel = 2;
    ty::Ref<ty::SceneObject> openMenuButton;
    float animationDuration = 0.2f;
    ty::Ref<ty::SceneObject> upgradeAvailable;
    ty::Ref<ty::SceneObject> allUpgradesBought;
    ty::Ref<UpgradeManager> upgrademanager;
    ty::Ref<Player> player;
    ty::Ref<ty::UiRect> contentHolder;
    // The template row: its parent is the list and its place is the first row's.
    ty::Ref<UpgradeMenuElement> itemPrefab;
    float deltaY = 100.0f;
    ty::Ref<ty::SceneObject> menu;
    std::vector<ScriptableUpgradeOption> upgrades;
    std::vector<bool> upgraded;
    // The pointer the highlight shows beside the open button (the shared highlighter is pointed at it).
    ty::Ref<ty::SceneObject> highlightPointer;
    std::array<ProductionPicture, ProductionTypeSettings::kTypeNames.size()> productionImages{};
    // Where purchases are kept; none in a scene that keeps nothing.
    UpgradeStore* store = nullptr;
    std::shared_ptr<UpgradeStore> ownedStore;

    // State.
    std::vector<ty::Ref<UpgradeMenuElement>> items;
    ty::Ref<ProductionManager> productionManager;
    bool isWaiting = false;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    // Marks what the store holds as bought and applies it to the machines again, in the order bought.
    // Call once, after the machines are set up and before SpawnUpgrades.
    void RestorePurchases();
    void SpawnUpgrades();
    void OpenMenu();
    void CloseMenu();
    void CheckForAvailability();
    void EnableButton(int l);
    void DisableButton();
    void AddItem(size_t index);
    // What a tap on the row's buy button does; a repeat tap on a sold row does nothing.
    void Buy(size_t index, UpgradeMenuElement& row);
    void RemoveButton(UpgradeMenuElement& item);
    void Rearrange();
    void LastElementUpgraded();
    void AddButtonListener(UpgradeType upgradeType, ProductionType productionType, float value);

  private:
    ProductionManager* Machines() const;
    ty::Vec3 FirstRowPosition() const;
    void SetContentHeight();
    ty::Routine StartCheck();
    ty::Routine WaitForAffordable();
    ty::Routine SlideOut(size_t index, ty::Ref<UpgradeMenuElement> row);
};

}  // namespace KestroGames

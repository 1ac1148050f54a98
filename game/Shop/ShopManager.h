// ShopManager: the skin and colour shop. It loads every item's state from the settings store, makes one
// card per item in the colour or the skin grid, dresses the course figure in what it wears, and runs the
// panel: opening it stills the course editor and the camera, picking an item shows it on the preview
// figure (and on the course figure once it is unlocked), and an item is unlocked free or by a rewarded
// video. Every item's three flags are written back after each selection change and each unlock.
//
// Configuration: `shopItems` (entry 0 the default colour, entry 1 the default skin), the card template
// `shopItemButtonPrefab`, the two grids and the two tabs, `shopParent` with its animator `shopOpenAnim`
// (a bool "open"; a clip event "ShopClosed" at the end of its closing animation hides the panel),
// `character` and `previewCharacter`, `openShopButton` with the `tutorial` that reveals it, and the
// `unlockAllRemoveObjects`. The editor and the camera are reached through their Instance.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationController.h"
#include "game/Services/Ads/RewardedManager.h"
#include "game/Shop/ShopItemButton.h"
#include "game/Shop/ShopItemData.h"
#include "game/Shop/SkinCharacter.h"

class Tutorial;

class ShopManager : public ty::Component {
  public:
    static constexpr std::string_view kOpenParameter = "open";
    static constexpr std::string_view kClosedEvent = "ShopClosed";

    std::vector<KestroGames::ShopItemDataRef> shopItems;
    ty::Ref<KestroGames::ShopItemButton> shopItemButtonPrefab;
    ty::Ref<ty::Transform> colorsGridParent;
    ty::Ref<ty::Transform> hatsGridParent;
    ty::Ref<ty::SceneObject> colorsParent;
    ty::Ref<ty::SceneObject> hatsParent;
    ty::Ref<ty::SceneObject> shopParent;
    ty::Ref<ty::AnimationController> shopOpenAnim;
    ty::Ref<KestroGames::SkinCharacter> character;
    ty::Ref<KestroGames::SkinCharacter> previewCharacter;
    KestroGames::ShopItemDataRef currentItem;
    ty::Ref<ty::SceneObject> openShopButton;
    ty::Ref<Tutorial> tutorial;
    std::vector<ty::Ref<ty::SceneObject>> unlockAllRemoveObjects;
    std::vector<ty::Ref<KestroGames::ShopItemButton>> shopItemsButtons;
    // How often the reveal of the open button asks whether the tutorial has been played (game seconds).
    float tutorialCheckSeconds = 1.0f;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    void OpenShop();
    void CloseShop();
    void OpenColors();
    void OpenHats();
    void OnItemClick(const KestroGames::ShopItemDataRef& item);
    void SelectItem(const KestroGames::ShopItemDataRef& item);
    void TryUnlockItem(const KestroGames::ShopItemDataRef& item);
    void UnlockAll();
    void UserRewarded(RewardedManager::RewardType rewardType);

    void LoadData();
    void SaveData();
    void PopulateShop();
    void UpdateShopItemButtons();
    void CheckIfAllUnlocked();
    bool IsOpen() const { return open_; }

  private:
    ty::Routine RevealOpenShopButton();
    void SetOpenParameter(bool open);
    void MarkWorn(const KestroGames::ShopItemDataRef& item);
    // The first two entries, when the catalogue has them and they are of the right kinds.
    KestroGames::ShopItemDataRef DefaultColor() const;
    KestroGames::ShopItemDataRef DefaultSkin() const;
    bool AllUnlocked() const;

    bool open_ = false;
};

/*
 * Runs the shop: the first frame loads the items' flags, dresses the figures and makes the cards,
 * whose clicks then come back here. The flags of the shared items are the state; a change goes
 * into them first, and UpdateShopItemButtons then shows it on the cards and stores it. A click
 * dresses the preview figure in any item, but the course figure only in an unlocked one. An unlock
 * by video comes in two halves: TryUnlockItem remembers the item in currentItem, and UserRewarded
 * unlocks it when the reward event arrives.
 */
#include "game/Shop/ShopManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Economy/MapDragController.h"
#include "game/Tutorial.h"

using KestroGames::ItemType;
using KestroGames::ShopItemButton;
using KestroGames::ShopItemDataRef;
using KestroGames::UnlockMethod;

namespace {

void Show(const ty::Ref<ty::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

bool Shown(const ty::Ref<ty::SceneObject>& object) {
    return object && object->IsActive();
}

// The grid grows up to the top of its tab: its upper edge sits on the anchor box's upper edge.
void ClearTopOffset(const ty::Ref<ty::Transform>& grid) {
    ty::UiRect* rect = grid ? grid->GetObject().Get<ty::UiRect>() : nullptr;
    if (!rect)
        return;
    const ty::Vec2 position = rect->AnchoredPosition();
    const ty::Vec2 size = rect->SizeDelta();
    const ty::Vec2 pivot = rect->Pivot();
    // Turns position and size into edge offsets. With a y position of -40, a y size delta of -80
    // and a pivot of 0.5 they are 0 below and -80 above; only the upper one is then set to 0, so
    // the grid gains 80 units at the top and its other edges stay.
    const ty::Vec2 offsetMin = position - size * pivot;
    const ty::Vec2 offsetMax = position + size * (ty::Vec2(1.0f) - pivot);
    rect->SetOffsets(offsetMin, ty::Vec2(offsetMax.x, 0.0f));
}

}  // namespace

// The listeners are registered under this object so that OnDisabled can remove them. The reward
// event is static and outlives the shop, and a listener left in it would call into a destroyed
// object.
void ShopManager::OnEnabled() {
    RewardedManager::OnRewardedAdShown.Add(this, [this](RewardedManager::RewardType r) { UserRewarded(r); });
    if (shopOpenAnim) {
        shopOpenAnim->clipEvent.Add(this, [this](const std::string& name) {
            // A shop opened again during its closing animation stays.
            if (name == kClosedEvent && !open_)
                Show(shopParent, false);
        });
    }
}

void ShopManager::OnDisabled() {
    RewardedManager::OnRewardedAdShown.Remove(this);
    if (shopOpenAnim)
        shopOpenAnim->clipEvent.Remove(this);
}

void ShopManager::OnFirstFrame() {
    StartRoutine(RevealOpenShopButton());
    // Loading comes before the cards are made, because a card shows its item's flags as soon as
    // PopulateShop sets it up.
    LoadData();
    PopulateShop();
}

ty::Routine ShopManager::RevealOpenShopButton() {
    Show(openShopButton, false);
    if (!tutorial)
        ty::Log::Warning("ShopManager '{}': no tutorial is set; the shop's button shows at once",
                         GetObject().Name());
    // Looks again at intervals, not every frame. An empty reference ends the loop as well, so a
    // missing tutorial does not keep the button hidden.
    while (tutorial && !tutorial->tutorialPlayed)
        co_await ty::Seconds(tutorialCheckSeconds);
    Show(openShopButton, true);
}

void ShopManager::LoadData() {
    ty::SettingsStore& store = ty::Settings();
    for (const ShopItemDataRef& item : shopItems) {
        if (!item)
            continue;
        // The mark in the name wins over the store, so such an item is unlocked even on a first
        // run; for the others only a stored 1 counts.
        item->isUnlocked = item->IsAlwaysUnlocked() || store.GetInt(item->productId) == 1;
        item->isSelected = store.GetInt(item->SelectedKey()) == 1;
        item->isPreviewSelected = store.GetInt(item->PreviewKey()) == 1;
        if (item->isSelected) {
            if (previewCharacter)
                previewCharacter->EquipItem(item);
            if (character)
                character->EquipItem(item);
        }
    }
}

void ShopManager::SaveData() {
    ty::SettingsStore& store = ty::Settings();
    for (const ShopItemDataRef& item : shopItems) {
        if (!item)
            continue;
        store.SetInt(item->productId, item->isUnlocked ? 1 : 0);
        store.SetInt(item->SelectedKey(), item->isSelected ? 1 : 0);
        store.SetInt(item->PreviewKey(), item->isPreviewSelected ? 1 : 0);
    }
}

void ShopManager::PopulateShop() {
    if (!shopItemButtonPrefab && !shopItems.empty())
        ty::Log::Error("ShopManager '{}': no shopItemButtonPrefab; the shop shows no cards",
                       GetObject().Name());
    for (const ShopItemDataRef& item : shopItems) {
        if (!item || !shopItemButtonPrefab)
            continue;
        const ty::Ref<ty::Transform>& grid =
            item->itemType == ItemType::Color ? colorsGridParent : hatsGridParent;
        ty::SceneObject& card = ty::Clone(shopItemButtonPrefab->GetObject(), grid.Get());
        auto* button = card.Get<ShopItemButton>();
        button->Setup(item, *this);
        card.SetActive(true);
        shopItemsButtons.emplace_back(button);
    }
    // Asked after the loop because Setup has by then unlocked the Free items, which count too.
    if (AllUnlocked())
        UnlockAll();
}

bool ShopManager::AllUnlocked() const {
    size_t unlocked = 0;
    for (const ShopItemDataRef& item : shopItems)
        unlocked += item && item->isUnlocked ? 1 : 0;
    return unlocked >= shopItems.size();
}

void ShopManager::CheckIfAllUnlocked() {
    if (AllUnlocked())
        UnlockAll();
}

void ShopManager::SetOpenParameter(bool open) {
    if (shopOpenAnim)
        shopOpenAnim->SetBool(kOpenParameter, open);
}

ShopItemDataRef ShopManager::DefaultColor() const {
    return shopItems.size() > 0 ? shopItems[0] : nullptr;
}

ShopItemDataRef ShopManager::DefaultSkin() const {
    return shopItems.size() > 1 ? shopItems[1] : nullptr;
}

void ShopManager::MarkWorn(const ShopItemDataRef& item) {
    if (!item)
        return;
    item->isSelected = true;
    item->isPreviewSelected = true;
}

void ShopManager::OpenShop() {
    // Equal means that neither tab or both are shown, and then the hats win; otherwise the tab
    // used last stays.
    if (Shown(colorsParent) == Shown(hatsParent)) {
        Show(hatsParent, true);
        Show(colorsParent, false);
    }
    if (auto* placement = KestroGames::Tumbleyard::ObstaclePlacement::Instance.Get())
        placement->shopOpen = true;
    if (MapDragController* camera = MapDragController::Instance.Get()) {
        camera->canDrag = false;
        camera->SetFollowRagdoll(false);
    }
    open_ = true;
    Show(shopParent, true);
    SetOpenParameter(true);

    if (character) {
        // What a figure that never chose wears: the default colour and the default skin.
        if (!character->selectedItems) {
            character->selectedItems.emplace();
            character->selectedItems->colorItem = DefaultColor();
            character->selectedItems->item = DefaultSkin();
            MarkWorn(DefaultColor());
            MarkWorn(DefaultSkin());
        }
        // The outfit exists by now in either case. The two checks below complete a half-chosen
        // one, such as a skin without a colour.
        KestroGames::SelectedItems& worn = *character->selectedItems;
        if (!worn.colorItem) {
            worn.colorItem = DefaultColor();
            MarkWorn(worn.colorItem);
        }
        if (!worn.item) {
            worn.item = DefaultSkin();
            MarkWorn(worn.item);
        }
        // The preview starts from what the course figure wears, whatever was only looked at before.
        if (previewCharacter) {
            previewCharacter->EquipItem(worn.item);
            previewCharacter->EquipItem(worn.colorItem);
        }
        // All preview flags are cleared before the two worn items are marked; in the other order
        // the marks would be lost. A locked item looked at on the last visit loses its highlight
        // here.
        for (const ShopItemDataRef& item : shopItems) {
            if (item)
                item->isPreviewSelected = false;
        }
        if (worn.item)
            worn.item->isPreviewSelected = true;
        if (worn.colorItem)
            worn.colorItem->isPreviewSelected = true;
    } else {
        ty::Log::Warning("ShopManager '{}': no character is set; the shop shows no worn items",
                         GetObject().Name());
    }
    UpdateShopItemButtons();
}

void ShopManager::CloseShop() {
    // A reward that arrives after closing finds no item and unlocks nothing.
    currentItem = nullptr;
    // The shop's objects stay active until the closing clip raises kClosedEvent; the listener
    // hides them then because open_ is false.
    open_ = false;
    SetOpenParameter(false);
    if (auto* placement = KestroGames::Tumbleyard::ObstaclePlacement::Instance.Get())
        placement->shopOpen = false;
    // The camera may be dragged again; following the figure stays off until the player asks for it.
    if (MapDragController* camera = MapDragController::Instance.Get())
        camera->canDrag = true;
}

void ShopManager::OpenColors() {
    Show(colorsParent, true);
    Show(hatsParent, false);
}

void ShopManager::OpenHats() {
    Show(hatsParent, true);
    Show(colorsParent, false);
}

void ShopManager::OnItemClick(const ShopItemDataRef& item) {
    // Both flags are needed to ignore a click. With hat A worn and a locked hat B looked at, A is
    // selected but not previewed, so a click on A goes through and brings the preview back to it.
    if (!item || (item->isSelected && item->isPreviewSelected))
        return;
    SelectItem(item);
}

void ShopManager::SelectItem(const ShopItemDataRef& item) {
    if (!item)
        return;
    if (previewCharacter)
        previewCharacter->EquipItem(item);
    if (item->isUnlocked) {
        if (character)
            character->EquipItem(item);
        for (const ShopItemDataRef& other : shopItems) {
            // Only items of the same kind are cleared, so choosing a colour leaves the worn skin
            // selected.
            if (other && other != item && other->itemType == item->itemType) {
                other->isSelected = false;
                other->isPreviewSelected = false;
            }
        }
        MarkWorn(item);
    } else {
        // A locked item is only looked at: the course figure keeps what it wears.
        for (const ShopItemDataRef& other : shopItems) {
            if (other && other != item && other->itemType == item->itemType)
                other->isPreviewSelected = false;
        }
        item->isPreviewSelected = true;
    }
    UpdateShopItemButtons();
}

void ShopManager::TryUnlockItem(const ShopItemDataRef& item) {
    if (!item)
        return;
    // Set before the video is asked for, since UserRewarded reads it to know what was earned.
    currentItem = item;
    if (item->unlockMethod_ == UnlockMethod::WatchAd) {
        if (RewardedManager* rewarded = RewardedManager::Instance.Get())
            rewarded->ShowRewarded(RewardedManager::RewardType::None);
        else
            ty::Log::Warning("ShopManager '{}': no rewarded videos in this scene; '{}' stays locked",
                             GetObject().Name(), item->itemName);
        ty::Log::Info("Ad logic would go here");
    } else if (item->unlockMethod_ == UnlockMethod::Free) {
        item->isUnlocked = true;
        SelectItem(item);
        SaveData();
    }
    // Reached with every unlock method: an item that is still locked is at least shown on the
    // preview figure.
    SelectItem(item);
    CheckIfAllUnlocked();
}

void ShopManager::UserRewarded(RewardedManager::RewardType) {
    // Whatever the video was for, it was watched while an item was asked for: that item is earned.
    ty::Log::Info("user rewarded");
    if (!currentItem)
        return;
    // Set before SelectItem, which would otherwise only preview the item and leave the course
    // figure as it is.
    currentItem->isUnlocked = true;
    SelectItem(currentItem);
    SaveData();
}

// Also runs when every item is unlocked already, to remove the extra objects and let the grids
// grow. Running it again does no harm to the layout: a top offset of 0 stays 0.
void ShopManager::UnlockAll() {
    for (const ty::Ref<ty::SceneObject>& object : unlockAllRemoveObjects)
        Show(object, false);
    for (const ShopItemDataRef& item : shopItems) {
        if (item)
            item->isUnlocked = true;
    }
    ClearTopOffset(colorsGridParent);
    ClearTopOffset(hatsGridParent);
    SaveData();
    UpdateShopItemButtons();
}

void ShopManager::UpdateShopItemButtons() {
    for (const ty::Ref<ShopItemButton>& button : shopItemsButtons) {
        if (button)
            button->UpdateButtonUI();
    }
    // Saving here means that a selection or an opened shop reaches the store without a call of its
    // own. The flags must have been loaded before, or their defaults would overwrite the stored
    // ones.
    SaveData();
}

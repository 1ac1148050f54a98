#include "game/Shop/ShopItemButton.h"

#include "game/Shop/ShopManager.h"

namespace KestroGames {

void ShopItemButton::Show(const ty::Ref<ty::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void ShopItemButton::Setup(const ShopItemDataRef& data, ShopManager& manager) {
    itemData = data;
    shopManager = &manager;
    if (!data)
        return;
    if (itemImage)
        itemImage->SetSprite(data->itemImage);
    // The handlers hold the item itself, so a card keeps naming its item however the catalogue changes.
    if (itemButton) {
        itemButton->onClick.Add(this, [this, data] {
            if (shopManager)
                shopManager->OnItemClick(data);
        });
    }
    if (unlockButton) {
        unlockButton->onClick.Add(this, [this, data] {
            if (shopManager)
                shopManager->TryUnlockItem(data);
        });
    }
    // Nothing is sold for money: an item priced for purchase is offered for a video instead.
    if (data->unlockMethod_ == UnlockMethod::Purchase)
        data->unlockMethod_ = UnlockMethod::WatchAd;
    if (data->unlockMethod_ == UnlockMethod::Free) {
        data->isUnlocked = true;
        Show(unlockAd, false);
        Show(unlockCheck, true);
        Show(lockedImage, false);
    } else {
        Show(unlockAd, true);
    }
    UpdateButtonUI();
}

void ShopItemButton::UpdateButtonUI() {
    if (!itemData)
        return;
    Show(selectedImage, itemData->isPreviewSelected);
    const bool unlocked = itemData->isUnlocked;
    if (unlockButton)
        unlockButton->GetObject().SetActive(!unlocked);
    if (unlocked)
        Show(unlockAd, false);
    Show(lockedImage, !unlocked);
    Show(unlockCheck, unlocked);
}

void ShopItemButton::OnDestroyed() {
    if (itemButton)
        itemButton->onClick.Remove(this);
    if (unlockButton)
        unlockButton->onClick.Remove(this);
}

}  // namespace KestroGames

// ShopItemButton: one item's card in the shop grid — its picture, the button that selects it, the button
// that asks for its unlock with the marks around it (a video mark, a lock, a tick) and the highlight of the
// item the preview shows.
//
// Configuration: the widgets below (any may be missing). Setup(data, manager) wires the card to an item;
// UpdateButtonUI() shows the item's state. The card's listeners go when the card is destroyed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Shop/ShopItemData.h"

class ShopManager;

namespace KestroGames {

class ShopItemButton : public ty::Component {
  public:
    ShopItemDataRef itemData;
    ty::Ref<ShopManager> shopManager;
    ty::Ref<ty::Image> itemImage;
    ty::Ref<ty::Button> itemButton;
    ty::Ref<ty::Button> unlockButton;
    ty::Ref<ty::SceneObject> unlockAd;
    ty::Ref<ty::SceneObject> lockedImage;
    ty::Ref<ty::SceneObject> unlockCheck;
    ty::Ref<ty::SceneObject> selectedImage;

    void Setup(const ShopItemDataRef& data, ShopManager& manager);
    void UpdateButtonUI();

    void OnDestroyed() override;

  private:
    static void Show(const ty::Ref<ty::SceneObject>& object, bool shown);
};

}  // namespace KestroGames

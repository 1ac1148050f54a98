// SkinCharacter: the dress of a figure (the course's ragdoll and the shop's preview). Equipping a colour
// tints the figure's skin — the one material all its parts share, so the whole body changes and the burned
// look fades back to the same skin — and tells listeners through `onSkinChange`; equipping a skin shows
// exactly the attachment objects in `itemsContainer` that represent it.
//
// Configuration: `meshRenderer` (any renderer drawn with the figure's skin), `itemsContainer`. The figure
// may stay asleep (the shop's preview stands switched off and is only pictured): equipping works either
// way, and `selectedItems` is made on the first equip when the component has not woken.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/Shop/SelectedItems.h"
#include "game/Shop/ShopItemData.h"
#include "game/Shop/ShopItemsContainer.h"

namespace KestroGames {

class SkinCharacter : public ty::Component {
  public:
    using SkinChangeDelegate = std::function<void(const ShopItemData&)>;
    // Raised whenever a colour is equipped on either figure, with the equipped item.
    static inline ty::Event<const ShopItemData&> onSkinChange;

    std::optional<SelectedItems> selectedItems;  // made empty when the component wakes
    ty::Ref<ty::MeshRenderer> meshRenderer;
    ty::Ref<ShopItemsContainer> itemsContainer;

    void OnWake() override;

    // Puts `item` on the figure; nothing for a missing item.
    void EquipItem(const ShopItemDataRef& item);

  private:
    void EquipColor(const ShopItemDataRef& item);
    void EquipSkin(const ShopItemDataRef& item);
};

}  // namespace KestroGames

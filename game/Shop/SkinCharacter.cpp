#include "game/Shop/SkinCharacter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace KestroGames {

void SkinCharacter::OnWake() {
    if (!selectedItems)
        selectedItems.emplace();
}

void SkinCharacter::EquipItem(const ShopItemDataRef& item) {
    if (!item)
        return;
    if (!selectedItems)
        selectedItems.emplace();
    if (item->itemType == ItemType::Color)
        EquipColor(item);
    else
        EquipSkin(item);
}

void SkinCharacter::EquipColor(const ShopItemDataRef& item) {
    onSkinChange.Raise(*item);
    // The colour is copied into the figure's own skin rather than swapping materials: every part shares
    // that skin, and a burn tints it, so the item's material (shared by both figures) is never charred.
    ty::Material* skin = meshRenderer ? meshRenderer->SharedMaterial().get() : nullptr;
    if (!skin) {
        ty::Log::Warning("SkinCharacter '{}': no meshRenderer with a material; colour '{}' is not shown",
                         GetObject().Name(), item->itemName);
    } else if (!item->skinColor) {
        ty::Log::Warning(
            "SkinCharacter '{}': colour '{}' has no skinColor material; the skin keeps its colour",
            GetObject().Name(), item->itemName);
    } else {
        skin->SetBaseColor(item->skinColor->BaseColor());
        skin->shininess = item->skinColor->shininess;
    }
    selectedItems->colorItem = item;
}

void SkinCharacter::EquipSkin(const ShopItemDataRef& item) {
    bool found = false;
    if (itemsContainer) {
        for (const ty::Ref<ShopItem>& attachment : itemsContainer->items) {
            if (!attachment)
                continue;
            const bool represents = attachment->itemData == item;
            attachment->GetObject().SetActive(represents);
            found = found || represents;
        }
    }
    if (found)
        selectedItems->item = item;
}

}  // namespace KestroGames

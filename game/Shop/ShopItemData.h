// ShopItemData: one item of the skin and colour shop — a skin (attachments on the figure) or a colour (a
// body material). A catalogue entry; its run-time flags are loaded from and saved to the settings store by
// the shop under keys formed from `productId`.
#pragma once

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace KestroGames {

enum class UnlockMethod { Free = 0, WatchAd = 1, Purchase = 2 };
enum class ItemType { Skin = 0, Color = 1 };

struct ShopItemData {
    std::string itemName;  // a name containing "Default" marks an item that is always unlocked
    ty::Sprite itemImage;
    UnlockMethod unlockMethod_ = UnlockMethod::Purchase;
    ItemType itemType = ItemType::Skin;
    std::string productId;
    ty::MaterialRef skinColor;  // the body material a colour item puts on
    bool isUnlocked = false;
    bool isSelected = false;
    bool isPreviewSelected = false;
};

}  // namespace KestroGames

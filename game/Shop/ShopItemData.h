// ShopItemData: one item of the skin and colour shop — a skin (attachments on the figure) or a colour (a
// body material). A catalogue entry, shared (ShopItemDataRef) by the shop, its button and the attachment
// objects that show it; its run-time flags are loaded from and saved to the settings store by the shop
// under keys formed from `productId`.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace KestroGames {

enum class UnlockMethod { Free = 0, WatchAd = 1, Purchase = 2 };
enum class ItemType { Skin = 0, Color = 1 };

struct ShopItemData {
    // Suffixes of the stored keys: productId holds isUnlocked, these the two selection flags.
    static constexpr std::string_view kSelectedSuffix = "selected";
    static constexpr std::string_view kPreviewSuffix = "preview";
    static constexpr std::string_view kDefaultMark = "Default";

    std::string itemName;  // a name containing "Default" marks an item that is always unlocked
    ty::Sprite itemImage;
    UnlockMethod unlockMethod_ = UnlockMethod::Purchase;
    ItemType itemType = ItemType::Skin;
    std::string productId;
    ty::MaterialRef skinColor;  // the body material a colour item puts on
    bool isUnlocked = false;
    bool isSelected = false;
    bool isPreviewSelected = false;

    // Exact, case-sensitive: "default hat" is an ordinary item.
    bool IsAlwaysUnlocked() const { return itemName.find(kDefaultMark) != std::string::npos; }
    std::string SelectedKey() const { return productId + std::string(kSelectedSuffix); }
    std::string PreviewKey() const { return productId + std::string(kPreviewSuffix); }
};

using ShopItemDataRef = std::shared_ptr<ShopItemData>;

}  // namespace KestroGames

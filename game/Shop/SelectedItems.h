// SelectedItems: what a figure wears — its skin (`item`) and its colour (`colorItem`); either may be
// missing.
#pragma once

#include "game/Shop/ShopItemData.h"

namespace KestroGames {

struct SelectedItems {
    ShopItemDataRef item;
    ShopItemDataRef colorItem;
};

}  // namespace KestroGames

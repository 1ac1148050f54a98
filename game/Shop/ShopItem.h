// ShopItem: marks an attachment object of a figure (a hat, a crown, a backpack ...) as the look of one
// skin item; the figure's ShopItemsContainer shows it exactly while that item is worn.
#pragma once

#include "engine/core/Component.h"
#include "game/Shop/ShopItemData.h"

class ShopItem : public ty::Component {
  public:
    KestroGames::ShopItemDataRef itemData;
};

// ShopItemsContainer: every attachment object a figure can wear, whichever skin it represents.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Shop/ShopItem.h"

class ShopItemsContainer : public ty::Component {
  public:
    std::vector<ty::Ref<ShopItem>> items;
};

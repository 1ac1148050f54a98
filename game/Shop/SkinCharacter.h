// SkinCharacter: the dress of a figure (the course's ragdoll and the shop's preview). For now it only
// declares the event that tells the figure's burned look which colour it wears; equipping comes with the
// shop.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/Shop/ShopItemData.h"

namespace KestroGames {

class SkinCharacter : public ty::Component {
  public:
    using SkinChangeDelegate = std::function<void(const ShopItemData&)>;
    // Raised whenever a colour is equipped on either figure, with the equipped item.
    static inline ty::Event<const ShopItemData&> onSkinChange;
};

}  // namespace KestroGames

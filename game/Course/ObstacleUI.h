// ObstacleUI: one offer of the store — a hazard kind's picture, its price and the button that buys it.
// The price grows with every hazard of the kind the player owns (`level`). Pressing the button buys one
// when the wallet holds the price and the placement controller is not dragging another hazard; the store
// sets the entry, the placement controller and the list when it builds the offers.
//
// Configuration (the offer template): `buyButton`, `priceText`, `obstacleImage`.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class Button;
class Image;
class TextLabel;
}  // namespace ty

namespace KestroGames::Tumbleyard {

struct ObstacleSettings;
class ObstaclePlacement;
class CustomScrollRect;

class ObstacleUI : public ty::Component {
  public:
    std::shared_ptr<const ObstacleSettings> obstacleSettings;
    ty::Ref<ty::Button> buyButton;
    ty::Ref<ObstaclePlacement> obstaclePlacement;
    ty::Ref<CustomScrollRect> customScrollRect;
    ty::Ref<ty::TextLabel> priceText;
    ty::Ref<ty::Image> obstacleImage;
    float currentPrice = 0.0f;
    int level = 0;

    // Shows the entry's picture, hands its damage to the kind's template and shows the price.
    void Setup();
    // currentPrice = the price at `level`, written as a plain whole number.
    void SetPrice();
    // The wallet holds the price and no hazard is being dragged; the button's pressable state follows.
    bool CanBuy();
    // The button's action: buys one hazard of the kind, or refreshes the offer when it cannot.
    void BuyObstacle();

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace KestroGames::Tumbleyard

// UpgradeButton: a button with a price on it, pressable while the wallet holds the price. A reusable piece
// for any screen that sells one thing; it shows the price the way the upgrade rows do.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class Button;
class TextLabel;
}  // namespace ty

class UpgradeButton : public ty::Component {
  public:
    ty::Ref<ty::TextLabel> priceText;
    ty::Ref<ty::Button> button;
    float currentPrice = 0.0f;
    int level = 0;

    // Keeps the price and shows "$" and its short form with 2 decimals.
    void SetPrice(float price);
    void SetInteractable(bool interactable);
    // Interactable exactly when `playerMoney` holds the price.
    void SetInteractable(float playerMoney);
};

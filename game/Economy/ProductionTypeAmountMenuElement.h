// ProductionTypeAmountMenuElement: one slot of the order row — a kind's picture and how many of it.
//
// Configuration: the picture and the amount text. Its object is shown while the slot holds a kind.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Economy/ProductionTypeSettings.h"

namespace ty {
class Image;
class TextLabel;
}  // namespace ty

namespace KestroGames {

class ProductionTypeAmountMenuElement : public ty::Component {
  public:
    ProductionType productionType = ProductionType::None;
    ty::Ref<ty::Image> image;
    ty::Ref<ty::TextLabel> amountText;
    int amount = 0;

    // Shown, holding `type`, with the kind's picture (ProductionImages) when there is one.
    void Setup(ProductionType type);
    // The amount as a whole number; shown exactly when it is not 0, and at 0 the slot holds nothing.
    void UpdateAmount(int n);
};

}  // namespace KestroGames

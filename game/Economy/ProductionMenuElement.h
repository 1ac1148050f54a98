// ProductionMenuElement: one panel of a machine group's in-world menu — the unlock panel or the upgrade
// panel — with its level, price, earnings and cycle-time texts, its button and its progress bar towards
// the group's next machine.
//
// Configuration (scene data): the texts, the button, the bar's fill image and the bar's own object
// (`progressParent`); any may be missing (the unlock panel has no bar and no level). When it wakes the bar
// is hidden and empty until the group fills it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class Button;
class Image;
class SceneObject;
class TextLabel;
}  // namespace ty

namespace KestroGames {

class ProductionMenuElement : public ty::Component {
  public:
    ty::Ref<ty::Image> fillImage;
    ty::Ref<ty::SceneObject> progressParent;
    ty::Ref<ty::TextLabel> levelText;
    ty::Ref<ty::TextLabel> priceText;
    ty::Ref<ty::TextLabel> earningsText;
    ty::Ref<ty::TextLabel> speedText;
    ty::Ref<ty::Button> button;

    float currentPrice = 0.0f;
    int level = 0;

    void OnWake() override;

    // "$" and the short form with two decimals.
    void SetPrice(float p);
    // The short form with two decimals, no sign.
    void SetEarnings(float e);
    // One decimal and "s".
    void SetSpeed(float s);
    void SetLevel(int l);
    // On: the button's object is shown first; then the button takes `b`.
    void SetInteractable(bool b);
    // Interactable exactly when the money covers the current price.
    void SetInteractable(float playerMoney);
    void SetFillImage(float f);
    // Full bar, "Max Level", and the button off and hidden.
    void MaxLevel();
};

}  // namespace KestroGames

// UpgradeMenuElement: one row of the upgrade menu — its pictures, texts, price and buy button. The menu
// fills it and moves it; the row only shows what it is given.
//
// `sold` is set at the first tap of the buy button: a sold row stays unpressable through its slide-out,
// so a second tap neither charges again nor removes a row that has already left the list.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

namespace ty {
class Button;
class Image;
class TextLabel;
class UiRect;
}  // namespace ty

namespace KestroGames {

class UpgradeMenuElement : public ty::Component {
  public:
    ty::Ref<ty::UiRect> rectTransform;
    ty::Ref<ty::Image> image;
    ty::Ref<ty::Image> extraImage;
    ty::Ref<ty::TextLabel> levelText;
    ty::Ref<ty::TextLabel> priceText;
    ty::Ref<ty::TextLabel> titleText;
    ty::Ref<ty::TextLabel> descriptionText;
    ty::Ref<ty::TextLabel> pictureText;  // the kind's name over the picture, while pictures are plain
    ty::Ref<ty::Button> button;
    float currentPrice = 0.0f;
    int level = 0;
    bool sold = false;

    // Local position of the row's rectangle (its own transform when it has none).
    ty::Vec3 GetPosition() const;
    void SetPosition(const ty::Vec3& position);
    // Sets the picture and its tint (plain pictures are told apart by colour).
    void SetImage(const ty::Sprite& sprite, ty::Vec4 tint = ty::Vec4(1.0f));
    void SetExtraImage(const ty::Sprite& sprite, ty::Vec4 tint = ty::Vec4(1.0f));
    void DisableExtraImage();
    void SetPictureText(std::string_view text);
    void SetTitle(std::string_view text);
    void SetDescription(std::string_view text);
    // Keeps the price and shows "$" and its short form with 2 decimals.
    void SetPrice(float price);
    void SetInteractable(bool interactable);
    // Interactable exactly when `playerMoney` holds the price; never once sold.
    void SetInteractable(float playerMoney);
    void SetLevel(int l);
    // The first tap's mark: unpressable from now on. False when it was sold already.
    bool MarkSold();
};

}  // namespace KestroGames

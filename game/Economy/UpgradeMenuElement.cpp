/*
 * Passes the values the menu hands over to the row's widgets, skipping whichever part is not
 * wired. Price and sale state are remembered here: the price setter feeds the affordability check,
 * and the sold mark overrules later requests to enable the button.
 */
#include "game/Economy/UpgradeMenuElement.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/NumberShortener.h"

namespace KestroGames {

ty::Vec3 UpgradeMenuElement::GetPosition() const {
    if (rectTransform)
        return rectTransform->GetTransform().LocalPosition();
    return GetTransform().LocalPosition();
}

void UpgradeMenuElement::SetPosition(const ty::Vec3& position) {
    if (rectTransform)
        rectTransform->GetTransform().SetLocalPosition(position);
    else
        GetTransform().SetLocalPosition(position);
}

void UpgradeMenuElement::SetImage(const ty::Sprite& sprite, ty::Vec4 tint) {
    if (!image)
        return;
    image->sprite = sprite;
    image->color = tint;
}

void UpgradeMenuElement::SetExtraImage(const ty::Sprite& sprite, ty::Vec4 tint) {
    if (!extraImage)
        return;
    // Turned on first, since DisableExtraImage may have hidden the object.
    extraImage->GetObject().SetActive(true);
    extraImage->sprite = sprite;
    extraImage->color = tint;
}

void UpgradeMenuElement::DisableExtraImage() {
    if (extraImage)
        extraImage->GetObject().SetActive(false);
}

void UpgradeMenuElement::SetPictureText(std::string_view text) {
    if (pictureText)
        pictureText->SetText(text);
}

void UpgradeMenuElement::SetTitle(std::string_view text) {
    if (titleText)
        titleText->SetText(text);
}

void UpgradeMenuElement::SetDescription(std::string_view text) {
    if (descriptionText)
        descriptionText->SetText(text);
}

// The price is stored even without a label, because the affordability check reads it. The button
// is not refreshed here, so SetInteractable has to be called again after a price change.
void UpgradeMenuElement::SetPrice(float price) {
    currentPrice = price;
    if (priceText)
        priceText->SetText("$" + NumberShortener::ConvertIntoWriting(price, 2));
}

void UpgradeMenuElement::SetInteractable(bool interactable) {
    if (button)
        button->SetInteractable(interactable && !sold);
}

// The comparison yields a bool, so this reaches the other overload, where the sold check applies.
// At a price of 50, money of 50 enables the button and 49.5 does not.
void UpgradeMenuElement::SetInteractable(float playerMoney) {
    SetInteractable(playerMoney >= currentPrice);
}

void UpgradeMenuElement::SetLevel(int l) {
    level = l;
    if (levelText)
        levelText->SetText(fmt::format("Level {}", l));
}

// Nothing here clears the mark, so a repeat call returns false and the caller can tie one-time
// work to a true result.
bool UpgradeMenuElement::MarkSold() {
    if (sold)
        return false;
    sold = true;
    if (button)
        button->SetInteractable(false);
    return true;
}

}  // namespace KestroGames

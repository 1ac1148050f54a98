/*
 * Keeps a price, shows it on the label and switches the button by comparing money with it.
 */
#include "game/Economy/UpgradeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/NumberShortener.h"

void UpgradeButton::SetPrice(float price) {
    currentPrice = price;
    if (priceText)
        priceText->SetText("$" + KestroGames::NumberShortener::ConvertIntoWriting(price, 2));
}

void UpgradeButton::SetInteractable(bool interactable) {
    if (button)
        button->SetInteractable(interactable);
}

// The comparison yields a bool, so this calls the bool overload and not itself.
void UpgradeButton::SetInteractable(float playerMoney) {
    SetInteractable(playerMoney >= currentPrice);
}

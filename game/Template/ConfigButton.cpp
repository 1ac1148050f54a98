/*
 * Keeps `open` in step with the visibility of the settings menu, whichever of the three methods is
 * called.
 */
#include "game/Template/ConfigButton.h"

#include "game/Template/Configbtn.h"

void ConfigButton::ToggleConfig() {
    if (open)
        CloseConfig();
    else
        OpenConfig();
}

void ConfigButton::OpenConfig() {
    open = true;
    if (configMenu)
        configMenu->SetActive(true);
}

void ConfigButton::CloseConfig() {
    open = false;
    if (configMenu)
        configMenu->SetActive(false);
    for (const auto& button : buttons) {
        if (button) {
            // Configbtn tests `grow` first, so `shrink` would have to wait while it stayed set.
            button->grow = false;
            button->shrink = true;
        }
    }
}

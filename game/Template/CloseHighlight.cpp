/*
 * Being enabled calls UnHighlight on the shared HighlightButton, if there is one.
 */
#include "game/Template/CloseHighlight.h"

#include "game/Template/HighlightButton.h"

void CloseHighlight::OnEnabled() {
    if (HighlightButton::Instance)
        HighlightButton::Instance->UnHighlight();
}

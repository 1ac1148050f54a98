/*
 * Wakes as a single instance that later copies leave untouched, then switches its pointer object
 * on or off on request, logging a warning when none is assigned.
 */
#include "game/Template/HighlightButton.h"

#include "engine/core/Log.h"

void HighlightButton::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void HighlightButton::Highlight() {
    Show(true);
}

void HighlightButton::UnHighlight() {
    Show(false);
}

void HighlightButton::Show(bool shown) {
    if (!highlight) {
        ty::Log::Warning("HighlightButton '{}': no pointer object to show or hide", GetObject().Name());
        return;
    }
    highlight->SetActive(shown);
}

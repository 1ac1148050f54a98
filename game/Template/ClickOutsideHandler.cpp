#include "game/Template/ClickOutsideHandler.h"

namespace KestroGames {

void ClickOutsideHandler::OnWake() {
    Instance = this;
}

void ClickOutsideHandler::OnFirstFrame() {
    OnClickOutside.Raise();
}

void ClickOutsideHandler::OnPointerClick(const ty::PointerEvent&) {
    StartRoutine(DecideAtEndOfFrame());
}

ty::Routine ClickOutsideHandler::DecideAtEndOfFrame() {
    co_await ty::EndOfFrame();
    if (!objectClickedThisFrame)
        OnClickOutside.Raise();
    objectClickedThisFrame = false;
}

}  // namespace KestroGames

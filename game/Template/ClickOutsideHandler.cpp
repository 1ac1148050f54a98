#include "game/Template/ClickOutsideHandler.h"

namespace KestroGames {

void ClickOutsideHandler::OnWake() {
    Instance = this;
    // A claim left by a tap in a scene that went away before its frame ended belongs to nobody here.
    objectClickedThisFrame = false;
}

void ClickOutsideHandler::OnFirstFrame() {
    if (closeMenusAtFirstFrame)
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

// ClickOutsideHandler: sits on a full-screen interface element behind the menus and turns a tap that lands
// on it into OnClickOutside, which open menus listen to in order to close. Whatever handles a tap of its own
// (a machine group opening its menu) sets objectClickedThisFrame, and that frame's outside click is dropped.
// The decision waits for the end of the frame so that taps handled later in the same frame still count.
// A menu's own backdrop is a handler too; it leaves closeMenusAtFirstFrame off, because its first frame comes
// when its menu first opens and would close that very menu.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace KestroGames {

using ClickOutsideDelegate = std::function<void()>;

class ClickOutsideHandler : public ty::Component, public ty::ClickHandler {
  public:
    static inline ty::Ref<ClickOutsideHandler> Instance;
    static inline ty::Event<> OnClickOutside;
    static inline bool objectClickedThisFrame = false;

    // The scene's catcher closes every listening menu when the scene starts.
    bool closeMenusAtFirstFrame = true;

    void OnWake() override;
    // Every listening menu starts closed (when closeMenusAtFirstFrame is on).
    void OnFirstFrame() override;
    void OnPointerClick(const ty::PointerEvent&) override;

  private:
    ty::Routine DecideAtEndOfFrame();
};

}  // namespace KestroGames

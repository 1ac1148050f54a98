// ClickOutsideHandler: sits on a full-screen interface element behind the menus and turns a tap that lands
// on it into OnClickOutside, which open menus listen to in order to close. Whatever handles a tap of its own
// (a machine group opening its menu) sets objectClickedThisFrame, and that frame's outside click is dropped.
// The decision waits for the end of the frame so that taps handled later in the same frame still count.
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

    void OnWake() override;
    // Every listening menu starts closed.
    void OnFirstFrame() override;
    void OnPointerClick(const ty::PointerEvent&) override;

  private:
    ty::Routine DecideAtEndOfFrame();
};

}  // namespace KestroGames

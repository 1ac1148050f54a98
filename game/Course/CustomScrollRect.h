// CustomScrollRect: the store's scrolling list. It is the engine's ScrollView, except that a drag begins or
// goes on only while the pointer is inside the list's own rectangle: a finger that slides off the strip
// stops scrolling it. The placement controller asks IsPointerInside too, so a hazard pressed through the
// list is not picked up.
#pragma once

#include "engine/math/Math.h"
#include "engine/ui/ScrollView.h"

namespace KestroGames::Tumbleyard {

class CustomScrollRect : public ty::ScrollView {
  public:
    // The screen point (origin bottom left, y up) lies in the list's rectangle: lower edges in, upper out.
    bool IsPointerInside(ty::Vec2 screenPosition) const;

    void OnDragBegin(const ty::PointerEvent& event) override;
    void OnDrag(const ty::PointerEvent& event) override;
};

}  // namespace KestroGames::Tumbleyard

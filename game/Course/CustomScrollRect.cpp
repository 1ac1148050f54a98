/*
 * Tests each drag event on its own before passing it to ScrollView, so events outside the
 * rectangle are dropped and a later one inside is passed on again.
 */
#include "game/Course/CustomScrollRect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace KestroGames::Tumbleyard {

bool CustomScrollRect::IsPointerInside(ty::Vec2 screenPosition) const {
    const ty::UiRect* rect = Get<ty::UiRect>();
    // A list that is inactive or has no rectangle contains no pointer, so its drags are dropped
    // too.
    if (!rect || !IsActiveAndEnabled())
        return false;
    ty::Vec2 local;
    if (!rect->ScreenPointToLocal(screenPosition, local))
        return false;
    return rect->LocalRect().Contains(local);
}

void CustomScrollRect::OnDragBegin(const ty::PointerEvent& event) {
    if (IsPointerInside(event.position))
        ScrollView::OnDragBegin(event);
}

void CustomScrollRect::OnDrag(const ty::PointerEvent& event) {
    if (IsPointerInside(event.position))
        ScrollView::OnDrag(event);
}

}  // namespace KestroGames::Tumbleyard

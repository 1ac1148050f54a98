/*
 * Looks up the UiRect on the graphic's own object and uses its local rectangle as the default hit
 * area; without one, nothing is hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace ty {

UiRect* Graphic::Rect() const {
    return Get<UiRect>();
}

bool Graphic::HitTest(Vec2 local) const {
    UiRect* rect = Rect();
    return rect && rect->LocalRect().Contains(local);
}

}  // namespace ty

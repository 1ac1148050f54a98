#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace ty {

UiRect* Graphic::Rect() const {
    if (UiRect* cached = rect_.Get())
        return cached;
    UiRect* rect = Get<UiRect>();
    rect_ = rect;
    return rect;
}

void Graphic::OnEnabled() {
    if (UiRect* rect = Rect())
        rect->graphics_.push_back(this);
}

void Graphic::OnDisabled() {
    if (UiRect* rect = Rect())
        std::erase(rect->graphics_, this);
}

bool Graphic::HitTest(Vec2 local) const {
    UiRect* rect = Rect();
    return rect && rect->LocalRect().Contains(local);
}

}  // namespace ty

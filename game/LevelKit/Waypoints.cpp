/*
 * Looks points up by a wrapped index and draws the path once, so points moved later leave the
 * drawn line as it was.
 */
#include "game/LevelKit/Waypoints.h"

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"

void Waypoints::OnFirstFrame() {
    if (!drawPath || points.empty())
        return;
    ty::LineRenderer* line = Get<ty::LineRenderer>();
    if (!line)
        line = &GetObject().Add<ty::LineRenderer>();
    // The extra position, At(Count()), wraps to point 0 and closes the loop.
    line->SetPositionCount(Count() + 1);
    for (int i = 0; i <= Count(); ++i)
        line->SetPosition(i, At(i));
}

ty::Vec3 Waypoints::At(int i) const {
    if (points.empty())
        return GetTransform().Position();
    const int n = Count();
    // Adding n handles negative indices: -1 with 4 points gives 3.
    const ty::Ref<ty::Transform>& p = points[size_t(((i % n) + n) % n)];
    return p ? p->Position() : GetTransform().Position();
}

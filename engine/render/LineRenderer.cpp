/*
 * Keeps the points of a line, turns them into world space on request and holds the component in
 * SceneGraphics' line list while it is enabled.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

// graphicsIndex and graphics_ are left at their defaults: a copy joins the list only through its
// own OnEnabled().
LineRenderer::LineRenderer(const LineRenderer& other)
    : Component(other),
      width(other.width),
      color(other.color),
      worldSpace(other.worldSpace),
      points_(other.points_) {}

void LineRenderer::SetPosition(int index, const Vec3& point) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("line on '{}': point {} is outside its {} points; set the count first",
                     GetObject().Name(), index, PositionCount());
        return;
    }
    points_[size_t(index)] = point;
}

// Does not check the index, so callers must stay within 0 to PositionCount() − 1.
Vec3 LineRenderer::WorldPoint(int index) const {
    const Vec3& p = points_[size_t(index)];
    return worldSpace ? p : GetTransform().PointToWorld(p);
}

void LineRenderer::OnEnabled() {
    graphics_ = SceneGraphics::Find();
    if (graphics_)
        graphics_->Lines().Add(this, graphicsIndex);
}

void LineRenderer::OnDisabled() {
    if (graphics_)
        graphics_->Lines().Remove(graphicsIndex, [](LineRenderer& l) -> int& { return l.graphicsIndex; });
    graphics_ = nullptr;
}

}  // namespace ty

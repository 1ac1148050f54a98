/*
 * Hit testing and drawing work out the same two radii from the rectangle and the clamped `hole`,
 * so the area that takes the pointer follows the picture; change both together.
 */
#include "content/RoundShape.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"

namespace content {

namespace {
constexpr float kTurn = 6.28318530718f;
}

bool RoundShape::HitTest(ty::Vec2 local) const {
    const ty::UiRect* rect = Rect();
    if (!rect)
        return false;
    const ty::Rect r = rect->LocalRect();
    const float outer = 0.5f * std::min(r.Size().x, r.Size().y);
    const float inner = outer * std::clamp(hole, 0.0f, 1.0f);
    const float d = glm::length(local - r.Center());
    // Both edges count. A 200 by 100 rectangle gives outer 50, and hole 0.8 gives inner 40.
    return d <= outer && d >= inner;
}

void RoundShape::Draw(ty::UiPainter& painter) const {
    const ty::UiRect* rect = Rect();
    if (!rect)
        return;
    const ty::Rect r = rect->LocalRect();
    const ty::Vec2 centre = r.Center();
    const float outer = 0.5f * std::min(r.Size().x, r.Size().y);
    const float inner = outer * std::clamp(hole, 0.0f, 1.0f);
    // The negated test also turns away a NaN size.
    if (!(outer > 0.0f) || inner >= outer)
        return;
    const ty::Vec4 colour = DrawColor();
    ty::Vec2 from(1.0f, 0.0f);
    for (int i = 1; i <= kSegments; ++i) {
        const float angle = kTurn * float(i) / float(kSegments);
        const ty::Vec2 to(std::cos(angle), std::sin(angle));
        const ty::Vec2 corners[4] = {centre + from * inner, centre + from * outer, centre + to * outer,
                                     centre + to * inner};
        painter.FillQuad(corners, colour);
        // Neighbouring quads share an edge exactly. With no hole the inner corners meet at the
        // centre.
        from = to;
    }
}

}  // namespace content

/*
 * Sizes the line renderer once, at the first frame, then refills its positions every frame from
 * where the two ends are now. Changing the point count after that first frame has no effect.
 */
#include "game/LevelKit/SimpleLineRendererRope.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "game/LevelKit/BezierPath.h"

void SimpleLineRendererRope::OnFirstFrame() {
    ty::LineRenderer* line = Get<ty::LineRenderer>();
    if (!line)
        line = &GetObject().Add<ty::LineRenderer>();
    // At least two points keep the divisor n - 1 in OnFrame above zero.
    line->SetPositionCount(std::max(points, 2));
}

void SimpleLineRendererRope::OnFrame() {
    ty::LineRenderer* line = Get<ty::LineRenderer>();
    if (!line || !start || !end)
        return;
    const ty::Vec3 a = start->Position();
    const ty::Vec3 b = end->Position();
    const ty::Vec3 down(0.0f, -sag, 0.0f);
    // Halfway along, the inner points weigh 3/8 each, so the rope hangs 0.75 × sag below the
    // straight line.
    const std::array<ty::Vec3, 4> c{a, a + (b - a) / 3.0f + down, a + (b - a) * (2.0f / 3.0f) + down, b};
    const int n = line->PositionCount();
    for (int i = 0; i < n; ++i)
        line->SetPosition(i, BezierPath::Point(c, float(i) / float(n - 1)));
}

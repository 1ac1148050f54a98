/*
 * Builds the creator's path if it has no segments yet, then samples each segment at even parameter
 * steps into a line renderer on a child object.
 */
#include "game/LevelKit/BezierPathRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"

void BezierPathRenderer::OnFirstFrame() {
    if (!creator)
        return;
    if (creator->path.segments.empty())
        creator->Build();
    // At least one step, so the division by n below cannot be by zero.
    const int n = std::max(resolution, 1);
    for (const auto& segment : creator->path.segments) {
        ty::SceneObject& o = ty::SceneObject::Create("Path segment", &GetTransform());
        auto& line = o.Add<ty::LineRenderer>();
        line.SetPositionCount(n + 1);
        for (int i = 0; i <= n; ++i)
            line.SetPosition(i, BezierPath::Point(segment, float(i) / float(n)));
        lines_.emplace_back(&line);
    }
}

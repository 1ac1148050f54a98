// Rect: an axis-aligned rectangle given by its lower-left and upper-right corners, in whatever space the
// caller says (a UiRect's local units, or screen points with the origin bottom left and y up).
//
// Contains() counts the lower edges in and the upper edges out, so rectangles that share an edge never both
// claim a point on it. No dependencies beyond the maths aliases.
#pragma once

#include "engine/math/Math.h"

namespace ty {

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    bool Overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    // The overlap of two rectangles; empty (max == min) when they do not meet.
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace ty

// MachineFronts: whether a place on the course plane stands in front of a machine group. The groups stand
// behind the plane, so from the camera's side a hazard there covers the group, and every tap meant for
// the group would grab the hazard instead; a player keeps those places clear, and so does the bot.
#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/press/PressArea.h"
#include "engine/ui/Rect.h"

namespace KestroGames::Autoplay {

// The smallest rectangle that holds the eight corners of a press area's box once `project` has taken each
// (in world space) to two axes: the course plane's (y, z) for placing, the screen for tapping.
template <typename Project>
ty::Rect PressAreaSpan(const ty::Transform& transform, const ty::PressArea& area, Project project) {
    const ty::Vec3 half = 0.5f * area.Size();
    ty::Rect span{ty::Vec2(1e9f), ty::Vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        const ty::Vec3 local =
            area.Center() + ty::Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                     corner & 4 ? half.z : -half.z);
        const ty::Vec2 at = project(transform.PointToWorld(local));
        span.min = glm::min(span.min, at);
        span.max = glm::max(span.max, at);
    }
    return span;
}

// Whether `p` lies within `margin` of `span`, its edges counted in.
inline bool WithinSpan(const ty::Rect& span, ty::Vec2 p, float margin) {
    return p.x >= span.min.x - margin && p.x <= span.max.x + margin && p.y >= span.min.y - margin &&
           p.y <= span.max.y + margin;
}

// True when `place`, seen along the x axis, lies within `margin` metres of the press area of any of the
// course's machine groups (shown or not yet: a group shows once it can be bought).
bool InFrontOfAMachine(const ty::Vec3& place, float margin);

}  // namespace KestroGames::Autoplay

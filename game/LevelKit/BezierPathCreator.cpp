/*
 * Samples the waypoints' positions at build time, so moving one later needs another Build.
 */
#include "game/LevelKit/BezierPathCreator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void BezierPathCreator::Build() {
    path.segments.clear();
    // Written as i + 1 so that an empty list does not wrap around.
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        if (!waypoints[i] || !waypoints[i + 1]) {
            ty::Log::Warning("BezierPathCreator '{}': waypoint {} or {} is missing; that segment is left out",
                             GetObject().Name(), i, i + 1);
            continue;
        }
        const ty::Vec3 a = waypoints[i]->Position();
        const ty::Vec3 b = waypoints[i + 1]->Position();
        // Ends at 0 and 9 give 0, 3, 6, 9: a straight segment with even speed in t.
        path.segments.push_back({a, a + (b - a) / 3.0f, a + (b - a) * (2.0f / 3.0f), b});
    }
}

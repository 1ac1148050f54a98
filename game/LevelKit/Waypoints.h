// Waypoints: an ordered list of points a mover travels (LerpMultipleWaypoints). With `drawPath` the closed
// path is drawn in red by a line renderer on the same object, for laying a level out.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class Waypoints : public ty::Component {
  public:
    static constexpr ty::Vec4 kPathColor{1.0f, 0.0f, 0.0f, 1.0f};

    std::vector<ty::Ref<ty::Transform>> points;
    bool drawPath = false;

    void OnFirstFrame() override;

    int Count() const { return int(points.size()); }
    // Point i's world position (wrapping around the list); the object's own position for a missing point.
    ty::Vec3 At(int i) const;
};

// LineRenderer: a ribbon through a list of points — ropes, paths, aiming guides.
//
// Points are in world space (or in the object's space when `worldSpace` is false). The ribbon is `width`
// wide, turns to face the camera, and is drawn in `color` without lighting. Drawn only while active and
// enabled.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ty {

class SceneGraphics;

class LineRenderer : public Component {
  public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other);

    void SetPositions(const std::vector<Vec3>& points) { points_ = points; }
    void SetPosition(int index, const Vec3& point);
    void SetPositionCount(int count) { points_.resize(size_t(std::max(count, 0)), Vec3(0.0f)); }
    int PositionCount() const { return int(points_.size()); }
    const std::vector<Vec3>& Positions() const { return points_; }
    // Point i in world space.
    Vec3 WorldPoint(int index) const;

    float width = 0.05f;
    Vec4 color{1.0f};
    bool worldSpace = true;

    void OnEnabled() override;
    void OnDisabled() override;

    int graphicsIndex = -1;

  private:
    std::vector<Vec3> points_;
    SceneGraphics* graphics_ = nullptr;
};

}  // namespace ty

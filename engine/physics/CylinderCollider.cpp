/*
 * Checks changes to a cylinder's size and axis and builds the Bullet shape from them. The setters
 * store the new value and call ShapeChanged; a rejected size leaves both value and shape alone.
 * MakeShape bakes the world scale into the half extents, so the shape itself carries no scaling.
 */
#include "engine/physics/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace ty {

void CylinderCollider::SetRadius(float radius) {
    // The isfinite test is needed beside the comparison: NaN <= 0 is false and would pass.
    if (!std::isfinite(radius) || radius <= 0.0f) {
        Log::Warning("cylinder collider on '{}': radius {} must be positive; kept {}", GetObject().Name(),
                     radius, radius_);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height <= 0.0f) {
        Log::Warning("cylinder collider on '{}': height {} must be positive; kept {}", GetObject().Name(),
                     height, height_);
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CylinderCollider::SetAxis(ty::Axis axis) {
    axis_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::MakeShape(const Vec3& scale, bool) const {
    const Vec3 s = glm::abs(scale);
    const int a = int(axis_);
    // The two axes across are reached by wrapping round: for a = 1 they are s[2] and s[0]. With
    // scale (2, 3, 1), radius 0.5 and height 1, r is 1.0 and half is 1.5.
    const float r = std::max(radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]), 1e-4f);
    const float half = std::max(0.5f * height_ * s[a], 1e-4f);
    // Bullet keeps the margin inside the cylinder; a thin disc needs a thinner one than the default.
    const float margin = std::min(0.04f, 0.25f * std::min(r, half));
    std::unique_ptr<btCylinderShape> shape;
    switch (axis_) {
        case ty::Axis::X:
            shape = std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
            break;
        case ty::Axis::Z:
            shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
            break;
        case ty::Axis::Y:
            shape = std::make_unique<btCylinderShape>(btVector3(r, half, r));
            break;
    }
    shape->setMargin(margin);
    return shape;
}

}  // namespace ty

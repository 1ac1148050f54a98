// CylinderCollider: a solid round column — a saw's disc, a drum, a post — cheaper against the figure's
// capsules than a triangle mesh of the same look and round where a box is not. Radius and height (the
// whole length) are in the collider's local space along `Axis`, and follow its object's world scale like
// the other primitives (the radius takes the larger of the two scales across). Depends on Collider.h.
#pragma once

#include "engine/physics/Collider.h"

namespace ty {

class CylinderCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    ty::Axis Axis() const { return axis_; }
    void SetAxis(ty::Axis axis);
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale, bool forDynamicBody) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
    ty::Axis axis_ = ty::Axis::Y;
};

}  // namespace ty

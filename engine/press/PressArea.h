// PressArea: a box that only presses find. It is no collider and has no body: nothing meets it and no
// physics query sees it, so adding one never changes a simulation (not even the order Bullet visits its
// objects in). It is for what is drawn but covered by no collider — an axle, a rail, a coil: the
// PressRouter hands a press on it to the components of its object, as it does for a collider.
//
// Configuration: size and center in its object's frame (moved, turned and scaled with it). It takes part
// while it is on and its object is on a pressable layer: switching it on joins the running engine's
// PressRouter, switching it off leaves it (an area switched on while the engine has no router is never
// pressed). Depends on engine/core, engine/math and its PressRouter.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace ty {

class PressArea : public Component {
  public:
    PressArea() = default;
    PressArea(Vec3 size, Vec3 center) : size_(glm::abs(size)), center_(center) {}

    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size) { size_ = glm::abs(size); }
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center) { center_ = center; }

    // How far along the ray (a unit direction) it enters the box: 0 from inside, nothing when it misses
    // or the box lies behind the origin.
    std::optional<float> RayDistance(const Ray& ray) const;

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Vec3 size_{1.0f};
    Vec3 center_{0.0f};
};

}  // namespace ty

/*
 * Copies a light's settings and keeps the light in SceneGraphics' list between OnEnabled() and
 * OnDisabled().
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

// graphicsIndex and graphics_ keep their defaults, so a copy does not claim the original's place
// in the list.
Light::Light(const Light& other)
    : Component(other),
      color(other.color),
      intensity(other.intensity),
      ambientSky(other.ambientSky),
      ambientGround(other.ambientGround),
      castShadows(other.castShadows),
      shadowStrength(other.shadowStrength),
      shadowArea(other.shadowArea) {}

Vec3 Light::Direction() const {
    return GetTransform().Forward();
}

void Light::OnEnabled() {
    graphics_ = SceneGraphics::Find();
    if (graphics_)
        graphics_->Lights().Add(this, graphicsIndex);
}

void Light::OnDisabled() {
    if (graphics_)
        graphics_->Lights().Remove(graphicsIndex, [](Light& l) -> int& { return l.graphicsIndex; });
    graphics_ = nullptr;
}

}  // namespace ty

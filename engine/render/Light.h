// Light: the scene's one directional light (the sun), its shadows and the ambient light around it.
//
// The light shines along its object's Forward(). Ambient light is a soft blend from `ambientGround` (facing
// down) to `ambientSky` (facing up). Shadows come from one shadow map that covers a square of
// 2 × `shadowArea` world units around the point the camera looks at. The first light on is used; with none
// the renderer uses a default sun without shadows.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace ty {

class SceneGraphics;

class Light : public Component {
  public:
    Light() = default;
    Light(const Light& other);

    Vec3 Direction() const;

    Vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    Vec3 ambientSky{0.45f, 0.5f, 0.6f};
    Vec3 ambientGround{0.25f, 0.22f, 0.2f};
    bool castShadows = true;
    float shadowStrength = 0.75f;  // 1 = no light in shadow but the ambient
    float shadowArea = 12.0f;

    void OnEnabled() override;
    void OnDisabled() override;

    int graphicsIndex = -1;

  private:
    SceneGraphics* graphics_ = nullptr;
};

}  // namespace ty

// MoveAndColorButton: a floor button the player layer toggles by stepping on it: pressed, it takes the
// pressed material, sinks `moveDistance` and plays its particles; stepped on again it comes back up in its
// own material. TriggerEnter(pressed) is for buttons that do more.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"

namespace ty {
class MeshRenderer;
class ParticleEffect;
}  // namespace ty

class MoveAndColorButton : public ty::Component {
  public:
    uint32_t playerLayer = 0;  // layer mask
    float moveDistance = 1.0f;
    ty::Ref<ty::MeshRenderer> mesh;
    ty::MaterialRef pressedMaterial;
    ty::Ref<ty::ParticleEffect> particles;
    bool pressed = false;

    void OnWake() override;
    void OnTriggerBegin(ty::Collider& other) override;

  protected:
    virtual void TriggerEnter(bool /*pressed*/) {}

  private:
    ty::MaterialRef upMaterial_;
    ty::Vec3 upPosition_{0.0f};
};

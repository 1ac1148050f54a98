// LightBulbColor: a row of bulbs on the course that light up (and may raise the coin multiplier) while the
// ragdoll passes through its trigger, and go dark when the ragdoll leaves it downwards.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace ty {
class MeshRenderer;
class ParticleEffect;
}  // namespace ty

class LightBulbColor : public ty::Component {
  public:
    static constexpr const char* kPlayerTag = "Player";

    int multiplyAmount = 0;    // above 0: the multiplier set when the ragdoll enters
    ty::MaterialRef startMat;  // the first bulb's material, noted at start
    std::vector<ty::Ref<ty::MeshRenderer>> m_lightbulbMesh;
    ty::MaterialRef m_lightMat;
    std::vector<ty::Ref<ty::ParticleEffect>> ps;

    void OnFirstFrame() override;
    void OnTriggerBegin(ty::Collider& other) override;
    void OnTriggerEnd(ty::Collider& other) override;

    void ChangeColor(bool on);
};

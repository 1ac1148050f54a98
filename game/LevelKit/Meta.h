// Meta: the finish line. The first object of `playerLayer` to cross it sets off its particle systems and
// wins the level. Armed again when the next level is prepared (GameManager::OnPrepareLevel).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class ParticleEffect;
}

class Meta : public ty::Component {
  public:
    uint32_t playerLayer = 0;  // layer mask
    std::vector<ty::Ref<ty::ParticleEffect>> particles;
    bool crossed = false;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnTriggerBegin(ty::Collider& other) override;
};

// PlayOnMouseUp: plays a particle effect each time the primary pointer is released (a burst where the finger
// lifts).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class ParticleEffect;
}

class PlayOnMouseUp : public ty::Component {
  public:
    ty::Ref<ty::ParticleEffect> particles;

    void OnFrame() override;
};

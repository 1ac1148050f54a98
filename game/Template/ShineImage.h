// ShineImage: a shine strip that sweeps across a button from `startPos` to its mirror point and starts over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {
class UiRect;
}

class ShineImage : public ty::Component {
  public:
    bool moveUp = false;  // sweep upwards, else to the right
    bool stopOnGameOver = false;
    float moveSpeed = 0.0f;  // canvas units per second
    ty::Ref<ty::UiRect> rect;
    ty::Vec2 startPos{0.0f};

    void OnWake() override;
    void OnFrame() override;

  private:
    void BackToStart();
};

// MoveBetweenPoints: ping-pongs its object between two boundary objects at `speed` (optionally starting at a
// random point of the swing). It stops for good — removes itself — when the level is won
// (GameManager::OnLevelWin) or when it touches something on `stopLayer`.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MoveBetweenPoints : public ty::Component {
  public:
    ty::Ref<ty::Transform> pointA;
    ty::Ref<ty::Transform> pointB;
    float speed = 1.0f;  // swings (A to B) per second
    bool randomStart = false;
    uint32_t stopLayer = 0;  // layer mask

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnContactBegin(const ty::Contact& contact) override;
    void OnTriggerBegin(ty::Collider& other) override;

  private:
    void Stop();

    float phase_ = 0.0f;
    float clock_ = 0.0f;
};

// ExpandByTime: grows its object towards `maxScale` while a level is played, then removes itself (the object
// keeps the size it reached).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class GameManager;

class ExpandByTime : public ty::Component {
  public:
    // Closer than this (squared) counts as grown.
    static constexpr float kGrownSquaredDistance = 0.1f;

    bool keepAlive = false;
    float growSpeed = 0.0f;  // scaleVector units per second
    ty::Vec3 scaleVector{1.0f};
    ty::Vec3 maxScale{1.0f};
    ty::Ref<GameManager> game;  // taken from GameManager::Instance on the first frame

    void OnFirstFrame() override;
    void OnFrame() override;
};

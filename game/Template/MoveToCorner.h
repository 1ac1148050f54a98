// MoveToCorner: a collectible rectangle that flies to `target`'s local position and counts one coin with
// the game manager on arrival. Enabled during play it flies straight there; enabled after the level ended
// it first spreads to a random point for half a second and pauses for 0.2 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class GameManager;

class MoveToCorner : public ty::Component {
  public:
    // Configuration (scene data).
    ty::Ref<ty::Transform> target;  // its local position is the destination
    float speed = 1000.0f;          // in the parent's units per second
    int spreadRange = 400;

    // State.
    ty::Vec3 m_target{0.0f};
    ty::Ref<ty::Transform> rect;  // the moving rectangle: this object
    float timer = 0.0f;
    ty::Vec3 randomPos{0.0f};
    ty::Ref<GameManager> game;

    void OnWake() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnFrame() override;
};

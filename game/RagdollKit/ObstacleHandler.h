// ObstacleHandler: the rider-and-vehicle's reaction to the level: running into an obstacle throws the rider
// (OnHitObstacle, and the body takes `hitForce` as its velocity); touching a fail layer loses the level. Only
// while a level is played. When the next level is prepared the bike and the character are shown again.
//
// Listens to GameManager::OnPrepareLevel while enabled.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class RigidBody;
}

class ObstacleHandler : public ty::Component {
  public:
    using ObstacleDelegate = ty::Event<>;
    static inline ObstacleDelegate OnHitObstacle;

    uint32_t obstacleLayer = 0;  // layer masks
    uint32_t failLayer = 0;
    ty::Vec3 hitForce{0.0f};
    ty::Ref<ty::RigidBody> rb;  // its own body, taken at the first frame
    ty::Ref<ty::Transform> character;
    ty::Ref<ty::Transform> bike;

    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnContactBegin(const ty::Contact& contact) override;

    void HitObstacle();
    void Prepare();
};

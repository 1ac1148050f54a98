// StupidScript, Ball, OtherBall: a pooled ball shooter kept as a physics test. The shooter fills a pool of
// `poolSize` copies of `ball` when the scene starts and every `interval` seconds shoots the next free one
// (or, all being in flight, the oldest) from `muzzle` along its forward at `shotSpeed`; a Ball goes back to
// the pool (hidden) after `lifetime` seconds; an OtherBall is a body that counts the balls that hit it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {
class SceneObject;
struct Contact;
}  // namespace ty

class Ball : public ty::Component {
  public:
    float lifetime = 3.0f;

    void OnEnabled() override;
    void OnFrame() override;

  private:
    float flying_ = 0.0f;
};

class OtherBall : public ty::Component {
  public:
    int hits = 0;

    void OnContactBegin(const ty::Contact& contact) override;
};

class StupidScript : public ty::Component {
  public:
    ty::Ref<ty::SceneObject> ball;  // a template (or a hidden object) with a RigidBody and a Ball
    ty::Ref<ty::Transform> muzzle;  // its own object when empty
    int poolSize = 16;
    float interval = 0.25f;
    float shotSpeed = 12.0f;

    int Shots() const { return shots_; }
    const std::vector<ty::Ref<ty::SceneObject>>& Pool() const { return pool_; }
    // Shoots one ball now; the ball shot, or null with an empty pool.
    ty::SceneObject* Shoot();

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    std::vector<ty::Ref<ty::SceneObject>> pool_;
    size_t next_ = 0;
    float sinceShot_ = 0.0f;
    int shots_ = 0;
};

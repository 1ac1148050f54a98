// ObstacleErrorTracker: the placement-error bookkeeping of a hazard — whether the spot it is dragged over
// is taken by another hazard or the ground. Every contact and trigger event of the hazard (after the
// figure's hit rule) overwrites `error`, so the flag shows the last contact of the step. It works on the
// hazard's own fields (`error`, `errorChecking`, `checkCollisionEnter`, `canBeInsideOther`, `layerMask`)
// and calls the kind's `Collision`, `Trigger` and `CollisionExit` hooks; it is made on the spot and holds
// nothing.
#pragma once

#include <cstdint>

namespace ty {
class Collider;
class SceneObject;
struct Contact;
}  // namespace ty

namespace KestroGames::Tumbleyard {

class Obstacle;

class ObstacleErrorTracker {
  public:
    explicit ObstacleErrorTracker(Obstacle& obstacle) : obstacle_(obstacle) {}

    // What counts as a taken spot: other hazards, the ground and hazards being placed — or, for a hazard
    // allowed inside others, the catcher's layer alone. Set when the hazard wakes.
    static uint32_t PlacementMask(bool canBeInsideOther);

    bool InLayerMask(const ty::SceneObject& object) const;
    // error = value, except that a hazard allowed inside others never reports one.
    void SetError(bool value);

    void ContactBegan(const ty::Contact& contact);
    void ContactStays(const ty::Contact& contact);
    void ContactEnded();
    void TriggerStays(ty::Collider& other);
    void TriggerEnded(ty::Collider& other);

  private:
    // A taken spot is an error unless the hazard may stand inside others.
    void Taken();

    Obstacle& obstacle_;
};

}  // namespace KestroGames::Tumbleyard

// ElectricShock: a field between two posts. A figure whose hips come in above or below the field's band
// (`minY`..`maxY`) is jolted back out — down from above, up from below, and forward along +z — at most
// once a second. Hips inside the band are frozen (the hips' body made kinematic) for `shockTime`, then
// let go and dragged along z at `hitForce` metres per second for `moveTime`, towards `minZ`'s z from the
// side they are on (the direction is chosen at most every 2 s, so a drag may carry them past it). A jolt
// or a shock spawns the hit's coins but takes no health. Solid contacts do nothing.
//
// Configuration: the markers `minY`, `maxY`, `minZ`, `maxZ` (the last is not read), `particles` (the
// spark bursts, used in turn), `shockTime`, `moveTime`, `moveDirection` (x and y; z is chosen by the
// shock). At most one shock runs at a time. A field switched off or removed mid-shock, or a figure reset
// during one, ends the shock and lets the hips go, so the figure is never left frozen.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/Course/Obstacle.h"

namespace ty {
class ParticleEffect;
class Transform;
}  // namespace ty

namespace KestroGames::Tumbleyard {

class ElectricShock : public Obstacle {
  public:
    // Least game time between two jolts outside the band.
    static constexpr float kJoltGap = 1.0f;
    // Least game time between two choices of the drag direction.
    static constexpr float kDirectionHold = 2.0f;

    ty::Ref<ty::Transform> minZ;
    ty::Ref<ty::Transform> maxZ;
    ty::Ref<ty::Transform> maxY;
    ty::Ref<ty::Transform> minY;
    std::vector<ty::Ref<ty::ParticleEffect>> particles;
    int particleIndex = 0;
    bool isPlaying = false;
    // Far in the past, so the first shock of a run chooses its direction and the first jolt counts.
    float moveDirectionChangeTime = -1.0e6f;
    float moveTime = 0.5f;
    ty::Vec3 moveDirection{0.0f};
    ty::RoutineHandle shockCoro{};
    float shockTime = 0.5f;
    float lastShockTime = -1.0e6f;

    void RagdollTrigger(ty::Collider& other) override;
    void RagdollTriggerExit(ty::Collider& other) override;
    void RagdollCollision(const ty::Contact& collision) override;
    void ResetRagdoll() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void ApplyTuning(const ObstacleTuning& tuning) override;
    float LastActionTime() const override;

    // A jolt out of the band: thrown down when `above`, up otherwise, and forward along z.
    void ShockOnce(bool above, ty::Collider& other, const ty::Vec3& pos);

  private:
    ty::Routine Shock(ty::Collider* other, ty::Vec3 pos);
    void PlaySparks(const ty::Vec3& at);
    // Ends a running shock and makes the hips simulated again.
    void LetGo();

    float shockStartedAt_ = -1.0e6f;
};

}  // namespace KestroGames::Tumbleyard

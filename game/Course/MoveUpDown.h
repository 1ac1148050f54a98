// MoveUpDown: pistons that shoot to their targets with a bounce and sink back, forever, each starting a
// tenth of a second after the one before; the hazard's trigger shoves a figure inside it on every step
// without hurting it. Solid hits on the pistons follow the base rule (content relays their contacts).
//
// Configuration: `movingObjects` (the pistons), `targetPositions` (one per piston), `speed` (seconds per
// stroke), `forceDirection` and the base's `hitForce` (the trigger's shove). Its hit sounds come only from
// ForceSound, halfway through every stroke. Needs the engine's TweenSystem.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/Course/Obstacle.h"

namespace KestroGames::Tumbleyard {

class MoveUpDown : public Obstacle {
  public:
    std::vector<ty::Ref<ty::Transform>> movingObjects;
    std::vector<ty::Ref<ty::Transform>> targetPositions;
    float speed = 1.0f;
    std::vector<ty::Vec3> startPositions;
    ty::Vec3 forceDirection{0.0f, 0.0f, 1.0f};

    // Seconds before piston `i` first moves.
    static float StartDelay(int i) { return float(i + 1) * 0.1f; }

    void OnWake() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void RagdollTrigger(ty::Collider& other) override;
    void ApplyTuning(const ObstacleTuning& tuning) override;

  private:
    // The running sequences belong to this live component; a copy starts its own.
    struct Strokes {
        std::vector<ty::TweenHandle> handles;
        Strokes() = default;
        Strokes(const Strokes&) {}
        Strokes& operator=(const Strokes&) = delete;
    };
    Strokes strokes_;
};

}  // namespace KestroGames::Tumbleyard

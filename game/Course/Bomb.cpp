#include "game/Course/Bomb.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"
#include "game/Template/ParticlePool.h"

namespace KestroGames::Tumbleyard {

void Bomb::OnWake() {
    Obstacle::OnWake();
    soundForcedOff = true;
}

void Bomb::RagdollCollision(const ty::Contact& collision) {
    // Several limbs may touch it within the step it goes off; it goes off once.
    if (exploded_)
        return;
    Obstacle::RagdollCollision(collision);
    exploded_ = true;
    explodedAt_ = ty::Time::Now();
    const ty::Vec3 at = GetPosition();
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->Explosion(at + BlastOffset(), explosionForce, explosionRadius);
    if (ParticlePool* pool = ParticlePool::Instance.Get())
        pool->Explosion(at);
    if (ObstaclePlacement* placement = ObstaclePlacement::Instance.Get()) {
        placement->RemoveObstacle(this);
    } else {
        // A course without an editor (the demo arrangement) has no list to take it off; it still goes.
        ty::Log::Debug("bomb '{}': no placement controller to take it off the course; destroyed",
                       GetObject().Name());
        ty::Destroy(GetObject());
    }
}

void Bomb::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("explosionForce", explosionForce);
    tuning.Read("explosionRadius", explosionRadius);
}

float Bomb::LastActionTime() const {
    return std::max(collisionTimer, explodedAt_);
}

}  // namespace KestroGames::Tumbleyard

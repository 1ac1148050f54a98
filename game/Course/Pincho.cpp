/*
 * Pulses a bed of spikes by rewriting each one's local y scale every frame, and throws a figure
 * that stays in its trigger. The height is worked out afresh from the game clock and a phase drawn
 * at wake, not added up frame by frame, so uneven frames cause no drift.
 */
#include "game/Course/Pincho.h"

#include "engine/core/GameRandom.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void Pincho::OnWake() {
    Obstacle::OnWake();
    // Filled here, once: the frames only look phases up.
    pinchoOffsets.clear();
    pinchoOffsets.reserve(pinchos.size());
    ty::Random& random = ty::GameRandom();
    for (const auto& spike : pinchos) {
        if (spike)
            pinchoOffsets[spike.Get()] = random.Value();
    }
}

float Pincho::HeightAt(float phase, float now) const {
    // The phase is added before the multiplication, so it is a shift in seconds: with speed 2,
    // phase 0.5 and now 1, PingPong gets 3 and gives 1, on the way down from 2.
    return ty::PingPong((phase + now) * speed, kPulseHeight);
}

void Pincho::OnFrame() {
    const float now = ty::Time::Now();
    for (const auto& ref : pinchos) {
        ty::Transform* spike = ref.Get();
        if (!spike)
            continue;
        const auto found = pinchoOffsets.find(spike);
        // A spike that got no phase at wake, such as one listed later, pulses with phase 0.
        const float phase = found != pinchoOffsets.end() ? found->second : 0.0f;
        const ty::Vec3 scale = spike->LocalScale();
        spike->SetLocalScale(ty::Vec3(scale.x, HeightAt(phase, now), scale.z));
    }
}

void Pincho::RagdollTrigger(ty::Collider& other) {
    // The bed keeps its own short cool-down, so a figure lying on it is jabbed ten times a second.
    if (ty::Time::Now() - collisionTimer < kCoolDownSeconds)
        return;
    RagdollColliderHandling();
    SpawnCoins(other);
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get())
        ragdoll->ApplyForces(GetTransform().Up() * hitForce, other.AttachedBody(),
                             ty::ForceKind::VelocityChange);
}

void Pincho::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("speed", speed);
}

}  // namespace KestroGames::Tumbleyard

/*
 * Answers an accepted touch with one timed bounce of a plate. The contact passes a time guard,
 * goes through the base hit rule, stops the hips and starts a routine that drives the plate out,
 * jiggles it and draws it back. Each movement goes through one placing helper, which also sets the
 * coil's stretch, so plate and coil stay together.
 */
#include "game/Course/Spring.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

namespace {
float Smooth(float x) {
    x = ty::Clamp01(x);
    return 3.0f * x * x - 2.0f * x * x * x;
}
}  // namespace

void Spring::OnWake() {
    Obstacle::OnWake();
    if (topRb)
        initialLocalPos = topRb->GetObject().GetTransform().LocalPosition();
}

void Spring::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("duration", duration);
    tuning.Read("waitTime", waitTime);
    tuning.Read("topTargetPos", topTargetPos);
}

void Spring::RagdollCollision(const ty::Contact& collision) {
    const float now = ty::Time::Now();
    if (now - springTime < kGuardSeconds)
        return;
    springTime = now;
    Obstacle::RagdollCollision(collision);
    if (Ragdoll* ragdoll = Ragdoll::Instance.Get(); ragdoll && ragdoll->hips)
        ragdoll->hips->SetVelocity(ty::Vec3(0.0f));
    StartRoutine(Bounce());
}

void Spring::PlaceTop(const ty::Vec3& local, float restWeight) {
    if (topRb) {
        const ty::Vec3 world = GetObject().GetTransform().PointToWorld(local);
        topRb->MoveKinematic(world, topRb->GetObject().GetTransform().Rotation());
    }
    if (springMesh) {
        // The coil's stretch follows the plate: the rest weight at rest, fully drawn at full extension.
        const float reach = glm::length(topTargetPos - RestPoint());
        // A jiggle past the target makes this more than 1, and the clamp below then holds the
        // weight at 100. With a rest weight of 20, halfway out gives 100 - 80 * 0.5 = 60. The test
        // avoids dividing by zero when the target is the rest point.
        const float out = reach > 0.0f ? glm::length(local - RestPoint()) / reach : 0.0f;
        springMesh->SetBlendShapeWeight(kStretchShape,
                                        100.0f + (restWeight - 100.0f) * ty::Clamp01(1.0f - out));
    }
}

ty::Routine Spring::Bounce() {
    const ty::Vec3 rest = RestPoint();
    // Read before the plate moves, so a bounce must begin at rest: 2 * duration + waitTime has to
    // stay below kGuardSeconds, as the defaults do with 1.3 s.
    const float restWeight = springMesh ? springMesh->GetBlendShapeWeight(kStretchShape) : 0.0f;
    const float length = duration > 0.0f ? duration : 0.0001f;
    for (float t = 0.0f; t < length;) {
        t += ty::Time::PhysicsStep();
        PlaceTop(rest + (topTargetPos - rest) * Smooth(t / length), restWeight);
        co_await ty::NextPhysicsStep();
    }
    const float jiggleStart = ty::Time::Now();
    while (ty::Time::Now() - jiggleStart < waitTime) {
        const float e = ty::Time::Now() - jiggleStart;
        // The swing starts at 0, so it joins the extended position without a jump; its bound of
        // 0.5 falls to about 0.025 after one second.
        PlaceTop(topTargetPos + ty::Vec3(0, 0.5f * std::exp(-3.0f * e) * std::sin(20.0f * e), 0), restWeight);
        co_await ty::NextFrame();
    }
    for (float t = 0.0f; t < length;) {
        t += ty::Time::Delta();
        PlaceTop(rest + (topTargetPos - rest) * Smooth(1.0f - t / length), restWeight);
        co_await ty::NextFrame();
    }
    PlaceTop(rest, restWeight);
    if (springMesh)
        springMesh->SetBlendShapeWeight(kStretchShape, restWeight);
}

}  // namespace KestroGames::Tumbleyard

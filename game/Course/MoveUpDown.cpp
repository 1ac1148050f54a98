/*
 * Runs one endless tween sequence per piston and turns trigger steps into shoves. Waking records
 * where the pistons rest, the first frame builds the sequences from those positions, and
 * destruction kills them. movingObjects must keep its size and order between waking and the first
 * frame, because startPositions is read by the same index.
 */
#include "game/Course/MoveUpDown.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/ObstacleTuning.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

void MoveUpDown::OnWake() {
    Obstacle::OnWake();
    // Four pistons hitting at once would be a din: the strokes themselves give the sound.
    soundForcedOff = true;
    startPositions.clear();
    // An empty slot still gets an entry, so that index i means the same piston in both lists.
    for (const auto& piston : movingObjects)
        startPositions.push_back(piston ? piston->LocalPosition() : ty::Vec3(0.0f));
}

void MoveUpDown::OnFirstFrame() {
    strokes_.handles.clear();
    for (size_t i = 0; i < movingObjects.size(); ++i) {
        ty::Transform* piston = movingObjects[i].Get();
        ty::Transform* target = i < targetPositions.size() ? targetPositions[i].Get() : nullptr;
        if (!piston || !target) {
            ty::Log::Warning("MoveUpDown '{}': piston {} has no {}; it stays where it is", GetObject().Name(),
                             i, piston ? "target" : "transform");
            continue;
        }
        // Both moves last `speed` seconds and use local positions, so the strokes follow the
        // hazard when it is placed elsewhere. StartDelay gives piston 0 a delay of 0.1 s and
        // piston 3 one of 0.4 s.
        strokes_.handles.push_back(ty::Tween::Sequence()
                                       .Move(*piston, target->LocalPosition(), speed, ty::Ease::OutBounce)
                                       .CallAt(speed * 0.5f, [this] { ForceSound(); })
                                       .Move(*piston, startPositions[i], speed, ty::Ease::InOutQuad)
                                       .Delay(StartDelay(int(i)))
                                       .Loops(-1)
                                       .BindTo(GetObject())
                                       .Play());
    }
}

void MoveUpDown::OnDestroyed() {
    // The sequences loop without end and their sound callback captures `this`, so they must not
    // outlive the component.
    for (ty::TweenHandle& handle : strokes_.handles)
        handle.Kill();
    strokes_.handles.clear();
}

void MoveUpDown::RagdollTrigger(ty::Collider& /*other*/) {
    // A shove on every step inside, with no cool-down, damage or coins.
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll || !ragdoll->hips)
        return;
    // The hips take the shove whichever limb is inside. forceDirection is not normalised here, so
    // a longer vector shoves harder.
    ragdoll->ApplyForces(hitForce * forceDirection, ragdoll->hips.Get(), ty::ForceKind::Impulse);
}

void MoveUpDown::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    // OnFirstFrame reads `speed` once while building the sequences, so tuning has to arrive before
    // then. forceDirection is read at every shove.
    tuning.Read("speed", speed);
    tuning.Read("forceDirection", forceDirection);
}

}  // namespace KestroGames::Tumbleyard

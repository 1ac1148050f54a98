/*
 * Moves two plates between the places they had at wake and their targets, sampling the game clock
 * at each physics step instead of storing any progress. Starts and targets are in the space of
 * each plate's parent; Place turns them into world positions for the bodies.
 */
#include "game/Course/PressWall.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/Course/ObstacleTuning.h"

namespace KestroGames::Tumbleyard {

void PressWall::OnWake() {
    Obstacle::OnWake();
    targetPos = GetObject().GetTransform().LocalPosition();
    if (!leftWall || !rightWall) {
        ty::Log::Warning("PressWall '{}': a wall body is missing (left {}, right {}); the walls stand still",
                         GetObject().Name(), leftWall ? "set" : "missing", rightWall ? "set" : "missing");
        return;
    }
    startPosL = leftWall->GetObject().GetTransform().LocalPosition();
    startPosR = rightWall->GetObject().GetTransform().LocalPosition();
    // Set only once both starts are recorded. If a body is missing at wake this stays false, and
    // assigning it later does not start the walls.
    awake_ = true;
}

void PressWall::ApplyTuning(const ObstacleTuning& tuning) {
    Obstacle::ApplyTuning(tuning);
    tuning.Read("speed", speed);
    tuning.Read("distance", distance);
    std::string word;
    // An unknown word is logged and leaves `movement` as it was.
    if (tuning.Read("movement", word)) {
        if (word == "leftRight")
            movement = Movement::leftRight;
        else if (word == "upDown")
            movement = Movement::upDown;
        else
            ty::Log::Warning("PressWall '{}': movement \"{}\" is unknown; use \"leftRight\" or \"upDown\"",
                             tuning.Owner(), word);
    }
}

float PressWall::Progress(float now) const {
    // With speed 0.5, the walls are halfway in at 1 s, closed at 2 s and halfway out again at 3 s.
    return ty::Clamp01(ty::PingPong(now * speed, 1.0f));
}

ty::Vec3 PressWall::LeftTarget() const {
    // The target is measured from the parent's origin, not from the plate's start; RightTarget
    // mirrors the sign.
    return movement == Movement::upDown ? ty::Vec3(0, distance, 0) : ty::Vec3(0, 0, -distance);
}

ty::Vec3 PressWall::RightTarget() const {
    return movement == Movement::upDown ? ty::Vec3(0, -distance, 0) : ty::Vec3(0, 0, distance);
}

void PressWall::Place(ty::RigidBody& wall, const ty::Vec3& local) const {
    ty::Transform& t = wall.GetObject().GetTransform();
    const ty::Transform* parent = t.Parent();
    // Converted anew at each step, so the plates follow a parent that moves.
    const ty::Vec3 world = parent ? parent->PointToWorld(local) : local;
    wall.MoveKinematic(world, t.Rotation());
}

void PressWall::OnPhysicsStep() {
    if (!awake_ || !leftWall || !rightWall)
        return;
    const float s = Progress(ty::Time::Now());
    // With a start z of -3, a distance of 1 and s = 0.5, the left plate stands at z = -2.
    Place(*leftWall, startPosL + (LeftTarget() - startPosL) * s);
    Place(*rightWall, startPosR + (RightTarget() - startPosR) * s);
}

}  // namespace KestroGames::Tumbleyard

/*
 * Ties the level kits together through static events and the GameManager instance. Gate triggers
 * change a running count; when an obstacle hit is announced, the launch code frees the board,
 * swaps the rider for a ragdoll and later throws it with a velocity scaled by that count. The
 * camera follows the board until then and a ragdoll body afterwards. Preparing a level puts path,
 * board, crates, count and camera back, with the path held disabled until the next-level event
 * enables it. Handlers are registered on enable and removed on disable, keyed by the object's own
 * address.
 */
#include "content/RunnerSceneRules.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/LevelKit/LeftRightCharacter.h"
#include "game/LevelKit/LerpMultipleWaypoints.h"
#include "game/LevelKit/LevelEnding.h"
#include "game/LevelKit/MultiplyGate.h"
#include "game/RagdollKit/ActivateRagdoll.h"
#include "game/RagdollKit/Dismount.h"
#include "game/RagdollKit/NotKinematicOnCollision.h"
#include "game/RagdollKit/ObstacleHandler.h"
#include "game/RagdollKit/RagdollBones.h"
#include "game/RagdollKit/SlowMotionEffect.h"
#include "game/Template/GameManager.h"

namespace content {

void RunnerCount::OnWake() {
    counted_.reserve(16);
}

void RunnerCount::OnEnabled() {
    Show();
}

void RunnerCount::Reset() {
    count = kStart;
    counted_.clear();
    Show();
}

// A gate counts once per run: entering it again changes nothing until Reset empties counted_.
void RunnerCount::OnTriggerBegin(ty::Collider& other) {
    MultiplyGate* gate = other.GetObject().Get<MultiplyGate>();
    if (!gate || std::find(counted_.begin(), counted_.end(), gate) != counted_.end())
        return;
    counted_.push_back(gate);
    count = gate->Apply(count);
    Show();
}

void RunnerCount::Show() {
    if (label)
        label->SetText(std::to_string(count));
}

// Falls by hand while the steering is off the track; being back on it, or game over, zeroes the
// speed so the next fall starts from rest. Speed is raised before the move: with gravity 10 and
// frames of 0.1 s, the first drops 0.1 and the second 0.2.
void RunnerFall::OnFrame() {
    if (!steering || !GameManager::Instance || GameManager::Instance->gameOver || steering->OnTrack()) {
        fallSpeed_ = 0.0f;
        return;
    }
    const float dt = ty::Time::Delta();
    fallSpeed_ += gravity * dt;
    GetTransform().Translate(ty::Vec3(0.0f, -fallSpeed_ * dt, 0.0f), ty::Space::World);
}

void RunnerLaunch::OnEnabled() {
    ObstacleHandler::OnHitObstacle.Add(this, [this] { Launch(); });
    GameManager::OnLevelEnd.Add(this, [this] {
        if (path)
            path->SetEnabled(false);
    });
}

// The stored lambdas capture this, so they must be gone before the object is.
void RunnerLaunch::OnDisabled() {
    ObstacleHandler::OnHitObstacle.Remove(this);
    GameManager::OnLevelEnd.Remove(this);
}

void RunnerLaunch::Launch() {
    if (path)
        path->SetEnabled(false);
    if (steering)
        steering->SetEnabled(false);
    // The board leaves its path as a free body, thrown once it is one (at the next step).
    if (board) {
        board->SetKinematic(false);
        boardStepsToThrow_ = 2;
    }
    if (!rider || !ActivateRagdoll::Instance)
        return;
    ty::SceneObject* ragdoll = ActivateRagdoll::Instance->SpawnRagdoll(*rider);
    if (!ragdoll)
        return;
    thrown_ = ragdoll;
    bodies_.clear();
    ragdoll->FindAllInChildren<ty::RigidBody>(bodies_);
    // The kicker gets the new bodies first; switching its object off and on then runs its enable
    // hooks with the list filled.
    if (kicker) {
        kicker->bones.assign(bodies_.begin(), bodies_.end());
        kicker->GetObject().SetActive(false);
        kicker->GetObject().SetActive(true);
    }
    pending_ = true;
    if (camera && !bodies_.empty()) {
        camera->target = &bodies_.front()->GetTransform();
        camera->followingFlight = true;
    }
    if (SlowMotionEffect::Instance)
        SlowMotionEffect::Instance->SlowMotion();
}

void RunnerLaunch::OnPhysicsStep() {
    // Launch sets the counter to 2, so the first step brings it to 1 and the second to 0, which
    // throws. A board made kinematic again in the meantime, as Prepare does, is not thrown.
    if (boardStepsToThrow_ > 0 && --boardStepsToThrow_ == 0 && board && !board->IsKinematic()) {
        board->GetTransform().Translate(ty::Vec3(0.0f, boardHop, 0.0f), ty::Space::World);
        board->SetVelocity(boardThrow);
    }
    // The copy's bodies join the simulation when their objects wake; the throw waits for them.
    if (!pending_ || !thrown_)
        return;
    // One body still outside the simulation holds back the whole throw, so the limbs all get their
    // push in the same step.
    for (ty::RigidBody* body : bodies_) {
        if (body && !body->InSimulation())
            return;
    }
    pending_ = false;
    const int count = counter ? counter->count : RunnerCount::kStart;
    // The count scales linearly: a count of 10 adds ten times launchPerCount to the base launch.
    const ty::Vec3 velocity = launch + launchPerCount * float(count);
    for (ty::RigidBody* body : bodies_) {
        // VelocityChange ignores mass, so heavy and light bones leave at the same speed.
        if (body)
            body->Push(velocity, ty::ForceKind::VelocityChange);
    }
}

// Starts in place, without gliding in from wherever the scene put the camera.
void RunnerCamera::OnFirstFrame() {
    if (target)
        GetTransform().SetPosition(target->Position() + offset);
}

void RunnerCamera::OnFrame() {
    if (!target)
        return;
    const ty::Vec3 behind = followingFlight ? flightOffset : offset;
    const ty::Vec3 ahead = followingFlight ? flightLookAhead : lookAhead;
    // Each frame closes a share of the remaining gap: a rate of 5 and a frame of 0.02 s give a
    // tenth. The cap at 1 stops a long frame from overshooting the goal.
    const ty::Vec3 goal = target->Position() + behind;
    const ty::Vec3 at = GetTransform().Position();
    // Real time, so the camera keeps up while the game is slowed.
    GetTransform().SetPosition(at + (goal - at) * std::min(1.0f, followRate * ty::Time::RealDelta()));
    // The look point is taken from the camera's own position, so the view direction is ahead minus
    // behind even while the camera lags.
    GetTransform().LookAt(GetTransform().Position() - behind + ahead);
}

void RunnerAutoStart::OnFrame() {
    GameManager* gm = GameManager::Instance.Get();
    const bool onMenu = gm && gm->gameOver && tapLayer && tapLayer->IsActiveInTree();
    // A negative menuSince_ means no wait is running; leaving the menu cancels the wait, and the
    // next visit times it afresh.
    if (!onMenu) {
        menuSince_ = -1.0f;
        return;
    }
    if (menuSince_ < 0.0f)
        menuSince_ = ty::Time::Now();
    if (ty::Time::Now() - menuSince_ < waitSeconds)
        return;
    tapLayer->SetActive(false);
    gm->StartGame();
}

void ShowLevelMultiplier::OnEnabled() {
    // The multiplier is read once per enable, and anything below 1 shows as x1.
    if (label && GameManager::Instance)
        label->SetText("x" + std::to_string(std::max(GameManager::Instance->lvlMultiplier, 1)));
}

void RunnerReset::OnWake() {
    if (path)
        pathStart_ = path->GetTransform().Position();
    crateStarts_.clear();
    for (const ty::Ref<ty::RigidBody>& crate : crates) {
        // An empty crate still gets an entry, so crateStarts_ and crates share the same indices in
        // Prepare.
        if (crate)
            crateStarts_.push_back(
                {crate->GetTransform().LocalPosition(), crate->GetTransform().LocalRotation()});
        else
            crateStarts_.push_back({ty::Vec3(0.0f), ty::IdentityRotation()});
    }
}

void RunnerReset::OnEnabled() {
    GameManager::OnPrepareLevel.Add(this, [this] { Prepare(); });
    // The path waits for the level to start (TapToPlay or the self-start call StartGame).
    GameManager::OnNextLevel.Add(this, [this] {
        if (path)
            path->SetEnabled(true);
    });
}

void RunnerReset::OnDisabled() {
    GameManager::OnPrepareLevel.Remove(this);
    GameManager::OnNextLevel.Remove(this);
}

// Runs on the prepare-level event and relies on the poses OnWake recorded. Each reference may be
// empty, and its part is then skipped.
void RunnerReset::Prepare() {
    if (path) {
        path->GetTransform().SetPosition(pathStart_);
        path->Restart();
        path->SetEnabled(false);
    }
    if (board) {
        board->SetKinematic(true);
        board->GetTransform().SetLocalRotation(ty::IdentityRotation());
    }
    if (steering) {
        steering->SetEnabled(true);
        steering->ResetToStart();
    }
    if (fall)
        fall->Reset();
    if (counter)
        counter->Reset();
    if (board) {
        Dismount* dismount = board->GetObject().Get<Dismount>();
        if (!dismount)
            dismount = &board->GetObject().Add<Dismount>();
        // Emptied before refilling, so repeated levels don't list a crate twice.
        dismount->otherObjects.clear();
        for (size_t i = 0; i < crates.size(); ++i) {
            if (!crates[i])
                continue;
            crates[i]->SetKinematic(true);
            // The parent is set before the local pose because that pose is relative to the board.
            // The recorded values fit only if the crates had the same parent frame at wake.
            crates[i]->GetTransform().SetParent(&board->GetTransform(), false);
            crates[i]->GetTransform().SetLocalPosition(crateStarts_[i].position);
            crates[i]->GetTransform().SetLocalRotation(crateStarts_[i].rotation);
            dismount->otherObjects.emplace_back(crates[i].Get());
        }
        if (dismountTrigger)
            dismountTrigger->dismount = dismount;
        if (camera) {
            camera->target = &board->GetTransform();
            camera->followingFlight = false;
        }
    }
    // The steps can be landed on again, in their own colours.
    if (LevelEnding::Instance) {
        for (const ty::Ref<LevelEndingMultiplier>& step : LevelEnding::Instance->multipls) {
            if (!step)
                continue;
            // Routines stop first, so none can alter the step after its flag and material are
            // restored.
            step->StopAllRoutines();
            step->blink = false;
            if (step->mesh && step->mat)
                step->mesh->SetSharedMaterial(step->mat);
        }
    }
}

}  // namespace content

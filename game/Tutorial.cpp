/*
 * Guides the player through buying an obstacle and moving it to a target, then shows two camera
 * hints. A purchase event sets hasBought_, which lets OnFrame repeat the hand demonstration until
 * the obstacle is close enough to the target. Then currentStep moves on, Hints runs and the
 * tutorial deactivates its own object. A course that already holds obstacles ends it early.
 */
#include "game/Tutorial.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Template/UiParticlePlayer.h"

using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;

void Tutorial::OnEnabled() {
    ObstaclePlacement::OnGameLoaded.Add(this, [this] { GameLoaded(); });
    ObstaclePlacement::OnObstacleBought.Add(
        this, [this](Obstacle* obstacle) { BoughtObstacle(obstacle ? &obstacle->GetTransform() : nullptr); });
}

void Tutorial::OnDisabled() {
    ObstaclePlacement::OnGameLoaded.Remove(this);
    ObstaclePlacement::OnObstacleBought.Remove(this);
}

// An assigned placement wins; otherwise the instance is looked up on each call, so one that
// appears later is still found.
ObstaclePlacement* Tutorial::Placement() const {
    return obstaclePlacement ? obstaclePlacement.Get() : ObstaclePlacement::Instance.Get();
}

bool Tutorial::CourseHoldsObstacles() const {
    const ObstaclePlacement* placement = Placement();
    return placement && !placement->spawnedObstacles.empty();
}

void Tutorial::Show(const ty::Ref<ty::SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void Tutorial::OnFirstFrame() {
    if (CourseHoldsObstacles()) {
        EndTutorial();
        return;
    }
    if (!targetPosition) {
        ty::Log::Error(
            "Tutorial '{}': no targetPosition is set, so no placing can be shown; the tutorial ends",
            GetObject().Name());
        EndTutorial();
        return;
    }
    // A scene without a store (a demo course) simply never gets past the finger.
    if (!Placement())
        ty::Log::Debug("Tutorial '{}': no ObstaclePlacement in the scene; it waits for a purchase",
                       GetObject().Name());
    currentStep = TutorialSteps::buyAndPlace;
    Show(stairTutorial, false);
    Show(buyDedoTutorial, false);
    Show(cameraFollowHint, false);
    Show(zoomCameraHint, false);
    StartRoutine(ShowBuyFinger());
}

// Catches a load that finishes after the first frame; the same check in OnFirstFrame catches an
// earlier one.
void Tutorial::GameLoaded() {
    if (CourseHoldsObstacles())
        EndTutorial();
}

void Tutorial::BoughtObstacle(ty::Transform* obstacle) {
    if (!obstacle)
        return;
    // Each purchase overwrites the last, so despite its name this follows the latest one.
    firstBoughtObstacle = obstacle;
    // Kept apart from the reference, so the tutorial still knows of a purchase after that obstacle
    // is gone.
    hasBought_ = true;
}

ty::Transform* Tutorial::DemonstratedObstacle() const {
    if (firstBoughtObstacle)
        return firstBoughtObstacle.Get();
    // The latest purchase was taken off the course (dropped for a newer one, or deleted).
    const ObstaclePlacement* placement = Placement();
    if (!placement)
        return nullptr;
    // Takes the first live entry in list order, skipping empty references.
    for (const ty::Ref<ty::Transform>& newest : placement->spawnedObstacles) {
        if (newest)
            return newest.Get();
    }
    return nullptr;
}

void Tutorial::OnFrame() {
    if (!hasBought_)
        return;
    Show(buyDedoTutorial, false);
    ty::Transform* obstacle = DemonstratedObstacle();
    if (!obstacle || !targetPosition)
        return;
    if (currentStep == TutorialSteps::buyAndPlace &&
        glm::distance(obstacle->Position(), targetPosition->Position()) < placedDistance) {
        if (confettiPlayer)
            confettiPlayer->Confetti();
        // Changed before the routine starts, so the next frame cannot celebrate or start the hints
        // a second time.
        currentStep = TutorialSteps::camera;
        StartRoutine(Hints());
    }
    // One demonstration at a time: when Demonstrate clears the flag after its pause, the next
    // frame starts another, as long as the obstacle is not yet placed.
    if (!isTutorialRunning && currentStep == TutorialSteps::buyAndPlace)
        StartRoutine(Demonstrate());
}

ty::Routine Tutorial::ShowBuyFinger() {
    co_await ty::Seconds(fingerDelay);
    // A purchase in the meantime already took the finger's place.
    if (!hasBought_)
        Show(buyDedoTutorial, true);
}

ty::Routine Tutorial::Demonstrate() {
    isTutorialRunning = true;
    if (stairTutorial) {
        stairTutorial->SetActive(true);
        // The hand starts at the obstacle's current position, so each repeat follows wherever the
        // player has moved it.
        if (ty::Transform* from = DemonstratedObstacle())
            stairTutorial->GetTransform().SetPosition(from->Position());
    }
    co_await ty::EndOfFrame();
    while (lerpTime < lerpDuration) {
        // The share itself grows with time: at half of lerpDuration one frame covers half of the
        // remaining way. The last pass reaches a share of 1 and lands on the target.
        lerpTime += ty::Time::Delta();
        // A share of what is left each frame: the hand slows down as it arrives.
        const float share = std::clamp(lerpTime / lerpDuration, 0.0f, 1.0f);
        if (stairTutorial && targetPosition) {
            ty::Transform& hand = stairTutorial->GetTransform();
            hand.SetPosition(glm::mix(hand.Position(), targetPosition->Position(), share));
        }
        co_await ty::NextFrame();
    }
    // The timer is a member, so without this reset the next demonstration would skip its movement.
    lerpTime = 0.0f;
    Show(stairTutorial, false);
    co_await ty::Seconds(waitTime);
    isTutorialRunning = false;
}

ty::Routine Tutorial::ShowHint(ty::Ref<ty::SceneObject> hint) {
    if (!hint)
        co_return;
    hint->SetActive(true);
    float shown = 0.0f;
    // Hiding the hint from elsewhere ends the wait early, and Hints goes on to the next step.
    while (hint && hint->IsActive() && shown < hintSeconds) {
        shown += ty::Time::Delta();
        co_await ty::NextFrame();
    }
    Show(hint, false);
}

ty::Routine Tutorial::Hints() {
    co_await ty::Seconds(hintDelay);
    // Awaited one after the other, so the zoom hint appears only when the follow hint is finished;
    // an unset hint is passed over at once.
    co_await ShowHint(cameraFollowHint);
    co_await ShowHint(zoomCameraHint);
    EndTutorial();
}

void Tutorial::EndTutorial() {
    Show(stairTutorial, false);
    Show(buyDedoTutorial, false);
    Show(cameraFollowHint, false);
    Show(zoomCameraHint, false);
    GetObject().SetActive(false);
    tutorialPlayed = true;
}

// Tutorial: guides a player whose course is still empty. A finger points at the store's buy button; once
// a hazard is bought a hand shows, again and again, the drag from the hazard to a target spot; when the
// hazard comes near the spot, confetti plays and two hints follow (the camera's follow button, then
// zooming), each until the player closes it or 8 s pass. It keeps nothing saved: it runs whenever a game
// starts on an empty course and ends at once when the course turns out to hold hazards (at start or once
// a saved course is rebuilt).
//
// Configuration: the hint, hand and finger objects, the target spot, the confetti player and the
// placement controller (ObstaclePlacement::Instance when unset). The hints' own close buttons hide them;
// the tutorial notices and moves on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace KestroGames {
class UiParticlePlayer;
namespace Tumbleyard {
class Obstacle;
class ObstaclePlacement;
}  // namespace Tumbleyard
}  // namespace KestroGames

class Tutorial : public ty::Component {
  public:
    enum class TutorialSteps : int { buyAndPlace = 0, camera = 1 };

    // Set when the tutorial ends; the skin shop waits for it.
    bool tutorialPlayed = false;

    // Configuration (scene data).
    ty::Ref<ty::SceneObject> cameraFollowHint;
    ty::Ref<ty::SceneObject> zoomCameraHint;
    ty::Ref<KestroGames::UiParticlePlayer> confettiPlayer;
    ty::Ref<KestroGames::Tumbleyard::ObstaclePlacement> obstaclePlacement;
    ty::Ref<ty::SceneObject> stairTutorial;    // the hand that shows the drag
    ty::Ref<ty::SceneObject> buyDedoTutorial;  // the finger at the buy button
    ty::Ref<ty::Transform> targetPosition;
    ty::Ref<ty::Transform> finger;
    ty::Vec3 enlargedFingerScale{1.1f, 1.1f, 1.1f};
    float lerpDuration = 1.0f;
    float waitTime = 1.0f;
    // A hazard closer than this to the target spot is placed.
    float placedDistance = 0.5f;
    float fingerDelay = 0.5f;
    float hintDelay = 0.5f;
    float hintSeconds = 8.0f;

    // State.
    ty::Ref<ty::Transform> firstBoughtObstacle;  // the latest purchase
    bool isTutorialRunning = false;
    float lerpTime = 0.0f;
    TutorialSteps currentStep = TutorialSteps::buyAndPlace;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void GameLoaded();
    void BoughtObstacle(ty::Transform* obstacle);
    void EndTutorial();

  private:
    KestroGames::Tumbleyard::ObstaclePlacement* Placement() const;
    bool CourseHoldsObstacles() const;
    // The hazard the demonstration starts from: the latest purchase, or the newest on the course when
    // that one is gone.
    ty::Transform* DemonstratedObstacle() const;
    ty::Routine ShowBuyFinger();
    ty::Routine Demonstrate();
    ty::Routine Hints();
    // Shows `hint` until it is hidden by its close button or `hintSeconds` of frame time pass.
    ty::Routine ShowHint(ty::Ref<ty::SceneObject> hint);
    static void Show(const ty::Ref<ty::SceneObject>& object, bool shown);

    bool hasBought_ = false;
};

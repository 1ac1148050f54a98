// CourseTutorial: the first course's tutorial and its scene parts — the finger over the store's buy
// button, the hand that shows the drag, the target spot on the course, the two camera hints with their
// close buttons — wired to the confetti player and the placement controller.
//
// The finger stands over the buy button when the caller hands it over (`buyButton`); until the store is
// there it stands at `fingerAnchor` / `fingerPosition` of the canvas, the bottom centre where the store
// strip runs. The hand and the target spot are world objects in front of the course plane (x = 0) under
// the tutorial's own object, so they go when it ends.
#pragma once

#include "content/CourseLook.h"
#include "engine/math/Math.h"

namespace ty {
class Button;
class SceneObject;
class Transform;
}  // namespace ty
namespace KestroGames {
class UiParticlePlayer;
namespace Tumbleyard {
class ObstaclePlacement;
}
}  // namespace KestroGames
class Tutorial;

namespace content {

struct CourseTutorialLayout {
    // Where the first hazard belongs on a course: on its ramp 1, kSpotDownRamp down from the upper end (below
    // the start platform and in view when the course opens) and kSpotAboveRamp out of the ramp's middle, so
    // a hazard there meets the figure on its first tumble. On the first course's ramps: (0, 14, -3).
    static ty::Vec3 TargetSpot(const CourseLook& look);
    static ty::Vec3 TargetSpot() { return TargetSpot(CourseLook{}); }
    static constexpr float kSpotDownRamp = 1.7f;
    static constexpr float kSpotAboveRamp = 0.55f;
    // The world pieces stand this far in front of the course plane, towards the camera.
    static constexpr float kInFront = -1.2f;
};

struct CourseTutorialOptions {
    ty::Transform* worldParent = nullptr;  // where the tutorial object goes (null: the scene root)
    ty::Transform* canvas = nullptr;       // a screen canvas for the finger and the hints (required)
    KestroGames::UiParticlePlayer* confetti = nullptr;
    KestroGames::Tumbleyard::ObstaclePlacement* placement = nullptr;  // null: ObstaclePlacement::Instance
    ty::Transform* buyButton = nullptr;  // the store's buy button; the finger points down at it
    ty::Vec2 fingerAnchor{0.5f, 0.0f};   // without a buy button: where the store strip will be
    ty::Vec2 fingerPosition{0.0f, 360.0f};
    ty::Vec3 targetSpot = CourseTutorialLayout::TargetSpot();
    // The course already stands full of hazards that are not the player's (a demo arrangement): it is no
    // empty course to guide through, so the tutorial is over before it starts.
    bool courseHoldsHazards = false;
};

struct CourseTutorial {
    Tutorial* tutorial = nullptr;
    ty::SceneObject* finger = nullptr;
    ty::SceneObject* hand = nullptr;
    ty::Transform* target = nullptr;
    ty::SceneObject* followHint = nullptr;
    ty::SceneObject* zoomHint = nullptr;
    ty::Button* closeFollowHint = nullptr;
    ty::Button* closeZoomHint = nullptr;
};

// Builds the parts hidden and the tutorial on; it starts with its first frame. Null canvas: nothing built.
// On a course that holds hazards already the parts stay hidden and the tutorial is built ended (played).
CourseTutorial BuildCourseTutorial(const CourseTutorialOptions& options);

}  // namespace content

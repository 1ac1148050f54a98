#include "content/CourseTutorial.h"

#include <algorithm>

#include "content/CourseSceneHud.h"
#include "content/CourseStage.h"
#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Template/UiParticlePlayer.h"
#include "game/Tutorial.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

constexpr Vec4 kSkin{0.98f, 0.80f, 0.64f, 1.0f};
constexpr Vec4 kTargetColour{0.35f, 0.95f, 0.45f, 1.0f};
constexpr Vec4 kFingerColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec2 kHintSize{620.0f, 250.0f};
constexpr float kHintFont = 40.0f;

ty::SceneObject& Part(ty::Transform& parent, const char* name, ty::MeshRef mesh, const ty::MaterialRef& paint,
                      Vec3 at) {
    ty::SceneObject& o = ty::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.Add<ty::MeshRenderer>(std::move(mesh), paint);
    return o;
}

// A pointing hand in front of the course: palm, index finger up, thumb to the side.
ty::SceneObject& BuildHand(ty::Transform& parent) {
    ty::SceneObject& hand = ty::SceneObject::Create("Tutorial hand", &parent);
    hand.SetActive(false);
    ty::SceneObject& look = ty::SceneObject::Create("Hand look", &hand.GetTransform());
    // In front of the hazard it starts on, and a little below, so the fingertip marks the spot.
    look.GetTransform().SetLocalPosition({CourseTutorialLayout::kInFront, -0.45f, 0.0f});
    const ty::MaterialRef skin = Paint("tutorial hand", kSkin, 0.1f);
    Part(look.GetTransform(), "Palm", ty::Meshes::Box({0.12f, 0.38f, 0.34f}), skin, {0.0f, 0.0f, 0.0f});
    Part(look.GetTransform(), "Index finger", ty::Meshes::Capsule(0.065f, 0.42f), skin, {0.0f, 0.36f, -0.1f});
    ty::SceneObject& thumb =
        Part(look.GetTransform(), "Thumb", ty::Meshes::Capsule(0.06f, 0.26f), skin, {0.0f, 0.05f, 0.22f});
    thumb.GetTransform().SetEuler({-50.0f, 0.0f, 0.0f});
    return hand;
}

// A ring on the course plane where the first hazard should go, facing the camera.
ty::Transform& BuildTarget(ty::Transform& parent, Vec3 spot) {
    ty::SceneObject& target = ty::SceneObject::Create("Tutorial target", &parent);
    target.GetTransform().SetPosition(spot);
    ty::SceneObject& ring = Part(target.GetTransform(), "Target ring", ty::Meshes::Torus(0.5f, 0.06f),
                                 Paint("tutorial target", kTargetColour, 0.05f),
                                 {CourseTutorialLayout::kInFront * 0.5f, 0.0f, 0.0f});
    ring.GetTransform().SetEuler({0.0f, 0.0f, 90.0f});  // its axis along x, towards the camera
    return target.GetTransform();
}

// An arrow pointing down with a word over it.
ty::SceneObject& BuildFinger(const CourseTutorialOptions& options) {
    using namespace ui;
    Vec2 anchor = options.fingerAnchor;
    Vec2 position = options.fingerPosition;
    // Over the buy button, but on the canvas itself: inside the scrolling strip the finger would be clipped
    // away with everything else above the strip's edge.
    const ty::UiRect* button = options.buyButton ? options.buyButton->GetObject().Get<ty::UiRect>() : nullptr;
    const ty::UiRect* canvas = options.canvas->GetObject().Get<ty::UiRect>();
    Vec2 top;
    if (button && canvas) {
        const ty::Rect r = button->LocalRect();
        if (canvas->ScreenPointToLocal(button->LocalPointToScreen({r.Center().x, r.max.y}), top)) {
            const ty::Rect c = canvas->LocalRect();
            anchor = (top - c.min) / c.Size();
            position = Vec2(0.0f, 130.0f);
        }
    }
    ty::SceneObject& finger = Box(*options.canvas, "Buy finger", anchor, position, Vec2(220.0f, 220.0f));
    finger.SetActive(false);
    ty::Transform& root = finger.GetTransform();
    ty::TextLabel& word =
        Label(root, "Buy word", "Buy", Vec2(0.5f, 1.0f), Vec2(0, -30), Vec2(220, 60), 48.0f);
    word.raycastTarget = false;
    const auto bar = [&](const char* name, Vec2 at, Vec2 size, float degrees) {
        ty::SceneObject& o = Box(root, name, Vec2(0.5f), at, size);
        o.GetTransform().SetEuler({0.0f, 0.0f, degrees});
        ty::Image& image = o.Add<ty::Image>();
        image.color = kFingerColour;
        image.raycastTarget = false;  // the buy button under it must still take the press
    };
    bar("Arrow stem", Vec2(0, -5), Vec2(26, 100), 0.0f);
    bar("Arrow left", Vec2(-22, -62), Vec2(26, 80), 45.0f);
    bar("Arrow right", Vec2(22, -62), Vec2(26, 80), -45.0f);
    return finger;
}

ty::SceneObject& BuildHint(ty::Transform& canvas, const char* name, const char* text, Vec2 anchor,
                           Vec2 position, ty::Button*& close) {
    using namespace ui;
    ty::SceneObject& hint = Box(canvas, name, anchor, position, kHintSize);
    hint.SetActive(false);
    hint.Add<ty::Image>().color = kPanel;
    ty::TextLabel& label = Label(hint.GetTransform(), std::string(name) + " text", text, Vec2(0.5f),
                                 Vec2(-40, 0), kHintSize - Vec2(120, 40), kHintFont);
    label.raycastTarget = false;
    close = &MakeButton(hint.GetTransform(), std::string(name) + " close", "X", Vec2(1.0f, 1.0f),
                        Vec2(-50, -50), Vec2(80, 80));
    ty::SceneObject* shown = &hint;
    close->onClick.Add(close, [shown] { shown->SetActive(false); });
    return hint;
}

}  // namespace

ty::Vec3 CourseTutorialLayout::TargetSpot(const CourseLook& look) {
    const RampLook ramp = look.ramps.empty() ? CourseLook{}.ramps.front() : look.ramps.front();
    const float down = std::min(kSpotDownRamp, 0.5f * ramp.length);
    return ramp.UpperEnd() + ramp.Downhill() * down + ramp.Up() * kSpotAboveRamp;
}

CourseTutorial BuildCourseTutorial(const CourseTutorialOptions& options) {
    CourseTutorial built;
    if (!options.canvas) {
        ty::Log::Error("course tutorial: no canvas was given for its finger and hints; no tutorial is built");
        return built;
    }
    ty::SceneObject& object = ty::SceneObject::Create("Tutorial", options.worldParent);
    const bool wasActive = object.IsActive();
    object.SetActive(false);  // woken once configured
    Tutorial& tutorial = object.Add<Tutorial>();
    built.tutorial = &tutorial;
    built.hand = &BuildHand(object.GetTransform());
    built.target = &BuildTarget(object.GetTransform(), options.targetSpot);
    built.finger = &BuildFinger(options);
    // Beside the follow button (bottom right) and beside the zoom bar (right edge).
    built.followHint = &BuildHint(*options.canvas, "Follow hint",
                                  "Tap Follow to keep the camera on the ragdoll, tap again to look around.",
                                  Vec2(1.0f, 0.0f), Vec2(-420, 400), built.closeFollowHint);
    built.zoomHint =
        &BuildHint(*options.canvas, "Zoom hint", "Slide the zoom bar to see more of your course.",
                   Vec2(1.0f, 0.5f), Vec2(-450.0f, CourseHudLayout::kZoomPosition.y), built.closeZoomHint);

    tutorial.stairTutorial = built.hand;
    tutorial.buyDedoTutorial = built.finger;
    tutorial.finger = &built.finger->GetTransform();
    tutorial.targetPosition = built.target;
    tutorial.cameraFollowHint = built.followHint;
    tutorial.zoomCameraHint = built.zoomHint;
    tutorial.confettiPlayer = options.confetti;
    tutorial.obstaclePlacement = options.placement;
    if (options.courseHoldsHazards) {
        // Ended before it wakes: nothing of it shows, and what waits for the tutorial (the shop) goes on.
        tutorial.EndTutorial();
        return built;
    }
    object.SetActive(wasActive);
    return built;
}

}  // namespace content

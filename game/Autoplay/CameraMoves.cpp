#include "game/Autoplay/CameraMoves.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Economy/MapDragController.h"

namespace KestroGames::Autoplay {

namespace {

using ty::Rect;
using ty::Vec2;
using ty::Vec3;

// Frames of one map drag, and the still frames at its end that leave the camera no drift.
constexpr int kStrokeFrames = 12;
constexpr int kStrokeStillFrames = 4;
// Tries at a clear place to start a map drag.
constexpr int kStrokeStartTries = 8;
// A view shift smaller than this (screen points) is not worth a drag.
constexpr float kLeastShift = 4.0f;

}  // namespace

bool CameraMoves::WorkArea(Rect& area) const {
    const MapDragController* camera = MapDragController::Instance.Get();
    if (!camera || !camera->mapRect)
        return false;
    const Rect drag = camera->mapRect->ScreenRect();
    area.min = Vec2(drag.min.x + kLeftShare * drag.Width(), drag.min.y);
    area.max = Vec2(drag.max.x - kRightShare * drag.Width(), drag.max.y - kTopShare * drag.Height());
    const Tumbleyard::ObstaclePlacement* placement = Tumbleyard::ObstaclePlacement::Instance.Get();
    if (placement && placement->deleteObstacleButton) {
        // The plate grows while something is dragged over it; keep clear of its grown size.
        const Rect plate = placement->deleteObstacleButton->ScreenRect();
        const float grownTop =
            plate.Center().y + 0.5f * plate.Height() * Tumbleyard::ObstaclePlacement::kDeleteAreaHoverScale;
        area.min.y = std::max(area.min.y, grownTop + kAboveDeletePlate);
    }
    return area.Width() > 0.0f && area.Height() > 0.0f;
}

bool CameraMoves::Shows(const Vec3* points, int count) const {
    const ty::Camera* camera = ty::Camera::Main();
    Rect area;
    if (!camera || !WorkArea(area))
        return false;
    for (int i = 0; i < count; ++i) {
        const Vec3 s = camera->WorldToScreen(points[i]);
        if (s.z <= 0.0f || !area.Contains(Vec2(s)))
            return false;
    }
    return true;
}

bool CameraMoves::BringIntoView(AutoplayContext& context, const Vec3* points, int count) {
    const ty::Camera* camera = ty::Camera::Main();
    Rect area;
    if (!camera || count <= 0 || !WorkArea(area))
        return false;
    Rect spread{Vec2(1e9f), Vec2(-1e9f)};
    for (int i = 0; i < count; ++i) {
        const Vec3 s = camera->WorldToScreen(points[i]);
        if (s.z <= 0.0f)
            return WidenView(context);
        spread.min = glm::min(spread.min, Vec2(s));
        spread.max = glm::max(spread.max, Vec2(s));
    }
    const bool tooWide =
        spread.Width() > kWidestSpread * area.Width() || spread.Height() > kWidestSpread * area.Height();
    if (tooWide && WidenView(context))
        return true;
    const Vec3 at = camera->WorldToScreen(points[0]);
    const float pixelsPerMetre = std::abs(camera->WorldToScreen(points[0] + Vec3(0, 0, 1)).x - at.x);
    if (pixelsPerMetre <= 0.0f)
        return false;
    return Pan(context, spread.Center() - area.Center(), pixelsPerMetre, area);
}

bool CameraMoves::WidenView(AutoplayContext& context) {
    const MapDragController* camera = MapDragController::Instance.Get();
    const ty::Slider* zoom = camera ? camera->zoomSlider.Get() : nullptr;
    if (!zoom || !zoom->CanAct())
        return false;
    const float value = zoom->NormalizedValue();
    if (value <= 0.0f)
        return false;
    // The bar runs from the widest view at its bottom to the closest at its top; a tap sets it there.
    const Rect bar = zoom->Get<ty::UiRect>()->ScreenRect();
    const float wanted = std::max(0.0f, value - kZoomStep);
    const Vec2 tap(bar.Center().x, bar.min.y + std::max(1.0f, wanted * bar.Height()));
    if (!WidgetUnder(tap, zoom->GetObject()))
        return false;
    return context.pointer.Tap(tap);
}

bool CameraMoves::Pan(AutoplayContext& context, Vec2 shift, float pixelsPerMetre, const Rect& area) {
    if (glm::length(shift) < kLeastShift)
        return false;
    // A point right of the middle wants the camera to move right (+z), which a drag to the right does;
    // one above it wants the camera up, a drag upwards. The world slides the other way across the screen.
    const Vec2 finger = shift / (pixelsPerMetre * kMetresPerFingerPoint);
    const Vec2 longest = kStrokeShare * area.Size();
    const float needed = std::max(std::abs(finger.x) / longest.x, std::abs(finger.y) / longest.y);
    const float pieces = std::max(1.0f, std::ceil(needed));
    const int strokes = std::min(int(pieces), kMostStrokes);
    const Vec2 stroke = finger / pieces;
    int queued = 0;
    Vec3 cameraShift(0.0f);
    for (int s = 0; s < strokes; ++s) {
        // A clear place to put the finger down: no widget, hazard or machine under it when it lands.
        bool found = false;
        Vec2 from(0.0f);
        for (int tries = 0; tries < kStrokeStartTries && !found; ++tries) {
            const Vec2 room = glm::max(area.Size() - glm::abs(stroke), Vec2(1.0f));
            const Vec2 lower = area.min + glm::max(-stroke, Vec2(0.0f));
            from = lower + Vec2(context.random.Range(0.0f, room.x), context.random.Range(0.0f, room.y));
            found =
                area.Contains(from) && area.Contains(from + stroke) && look_.Under(from, cameraShift).Clear();
        }
        if (!found || !context.pointer.Drag(from, from + stroke, kStrokeFrames, kStrokeStillFrames))
            break;
        ++queued;
        cameraShift += Vec3(0.0f, stroke.y, stroke.x) * kMetresPerFingerPoint;
    }
    return queued > 0;
}

bool CameraMoves::Following() const {
    const MapDragController* camera = MapDragController::Instance.Get();
    return camera && camera->followRagdoll();
}

bool CameraMoves::FollowFigure(AutoplayContext& context) {
    const MapDragController* camera = MapDragController::Instance.Get();
    if (!camera || camera->followRagdoll() || !camera->followImage)
        return false;
    // The follow button is the parent of its "Follow ON" / "Follow OFF" labels.
    ty::Transform* parent = camera->followImage->GetTransform().Parent();
    ty::Button* button = parent ? parent->GetObject().Get<ty::Button>() : nullptr;
    if (!button || !button->CanAct())
        return false;
    const Vec2 tap = button->Get<ty::UiRect>()->ScreenRect().Center();
    if (!WidgetUnder(tap, button->GetObject()))
        return false;
    return context.pointer.Tap(tap);
}

bool CameraMoves::WidgetUnder(Vec2 screen, const ty::SceneObject& object) {
    ty::UiSystem* ui = ty::UiSystem::Find();
    ty::Graphic* top = ui ? ui->Raycast(screen) : nullptr;
    for (ty::Transform* t = top ? &top->GetTransform() : nullptr; t; t = t->Parent()) {
        if (&t->GetObject() == &object)
            return true;
    }
    return false;
}

}  // namespace KestroGames::Autoplay

/*
 * Moves the course camera in y and z and changes its field of view. Each frame notes where a press
 * began, then zooms, then pans or coasts; follow mode moves the camera in the physics step
 * instead, and a pan switches it off. With a slider set, zooming goes through it, and its value
 * change sets the camera. Panning leaves its speed in dragVelocity, which Inertia spends once the
 * drag ends.
 */
#include "game/Economy/MapDragController.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Template/KestroGamesUtils.h"

using KestroGames::Tumbleyard::ObstaclePlacement;
using KestroGames::Utils::KestroGamesUtils;
using ty::Vec2;
using ty::Vec3;

// Without a mapCamera the controller moves its own object, so panning and following still work
// while zooming does nothing.
ty::Transform* MapDragController::CameraTransform() const {
    return mapCamera ? &mapCamera->GetTransform() : &GetTransform();
}

void MapDragController::OnWake() {
    Instance = this;
    if (mapCamera)
        targetFOV = mapCamera->FieldOfView();
    canDrag = true;
    // The starting position serves twice: RagdollReset returns to it, and its distance from the
    // ragdoll becomes the height that follow mode keeps.
    startPosition = CameraTransform()->Position();
    if (ragdollCharacter)
        startOffset = startPosition - ragdollCharacter->Position();
}

void MapDragController::OnFirstFrame() {
    // Subscribed once and not undone by OnDisabled, so canDrag keeps tracking hazard drags while
    // the controller is disabled.
    if (!subscribedToDragging_) {
        ObstaclePlacement::OnIsDragging.Add(this, [this](bool dragging) { InverseSetCanDrag(dragging); });
        subscribedToDragging_ = true;
    }
    SetFollowRagdoll(followAtStart);
}

void MapDragController::OnEnabled() {
    ObstaclePlacement::OnBuyObstacle.Add(this, [this] { SetFollowRagdoll(false); });
    ObstaclePlacement::OnMoveObstacle.Add(this, [this] { SetFollowRagdoll(false); });
    if (zoomSlider) {
        zoomSlider->onValueChanged.Add(this, [this](float) {
            if (zoomSlider)
                SetZoom(*zoomSlider);
        });
    }
}

void MapDragController::OnDisabled() {
    ObstaclePlacement::OnBuyObstacle.Remove(this);
    ObstaclePlacement::OnMoveObstacle.Remove(this);
    if (zoomSlider)
        zoomSlider->onValueChanged.Remove(this);
}

void MapDragController::OnDestroyed() {
    // The dragging subscription lives from the first frame until the controller goes away.
    ObstaclePlacement::OnIsDragging.Remove(this);
    // Another controller may have woken since and taken Instance; only the current holder clears
    // it.
    if (Instance.Get() == this)
        Instance = nullptr;
}

// Every change of follow mode passes through here, which keeps the two icons in step with the
// flag.
void MapDragController::SetFollowRagdoll(bool value) {
    _followRagdoll = value;
    UpdateIcons();
}

void MapDragController::UpdateIcons() {
    if (followImage)
        followImage->SetActive(_followRagdoll);
    if (notFollowImage)
        notFollowImage->SetActive(!_followRagdoll);
}

void MapDragController::OnToggleChanged() {
    SetFollowRagdoll(!_followRagdoll);
}

bool MapDragController::InsideRect(Vec2 mousePosition) const {
    // Without a configured drag area the whole screen counts as one.
    if (!mapRect)
        return true;
    Vec2 local;
    if (!mapRect->ScreenPointToLocal(mousePosition, local))
        return false;
    return mapRect->LocalRect().Contains(local);
}

// Only the lower z limit is enforced here; the x limits and the upper z limit are checked by the
// smooth pan in OnFrame.
void MapDragController::SetCameraPosition(const Vec3& pos) {
    CameraTransform()->SetPosition(Vec3(pos.x, pos.y, std::max(pos.z, zLimits.x)));
}

void MapDragController::FollowTarget(const ty::Transform& target) {
    const Vec3 camera = CameraTransform()->Position();
    const Vec3 point(camera.x, target.Position().y + offset.y, target.Position().z + offset.z);
    // Each call covers a fixed share of the remaining distance, so the speed depends on how often
    // it is called: at 0.1, a target 10 units away moves the camera 1 unit, then 0.9.
    SetCameraPosition(camera + (point - camera) * ty::Clamp01(offCameraSpeed));
}

void MapDragController::NewMinY(float min) {
    if (min < minYposition)
        minYposition = min;
}

void MapDragController::SetZoom(const ty::Slider& slider) {
    if (!mapCamera)
        return;
    const float fov = mapCamera->FieldOfView();
    // The slider runs opposite to the field of view: with limits 5 and 100, value 1 gives 5
    // (closest) and 0.25 gives 5 + 95 * 0.75 = 76.25.
    const float goal = minZoom + (maxZoom - minZoom) * (1.0f - ty::Clamp01(slider.Value()));
    mapCamera->SetFieldOfView(fov + (goal - fov) * ty::Clamp01(smoothZoomSpeed));
}

void MapDragController::SetZoom(float value) {
    if (zoomSlider)
        zoomSlider->SetValue(value);
}

void MapDragController::RagdollReset() {
    StartRoutine(ResetPosition());
}

// The jump comes after the next physics step and the end of a frame, not inside RagdollReset. It
// sets the position directly, without easing or the z limit, and leaves follow mode as it was.
ty::Routine MapDragController::ResetPosition() {
    co_await ty::NextPhysicsStep();
    co_await ty::EndOfFrame();
    CameraTransform()->SetPosition(startPosition);
}

void MapDragController::Zoom() {
    if (!mapCamera)
        return;
    const float fov = mapCamera->FieldOfView();
    float amount = 0.0f;
    if (touchSupported) {
        const auto& touches = ty::Input::Touches();
        if (touches.size() != 2) {
            // Without a pinch the goal is reset to the current view, so the next gesture starts
            // from what is on screen, not from an old goal.
            targetFOV = fov;
            return;
        }
        const Vec2 was0 = touches[0].position - touches[0].delta;
        const Vec2 was1 = touches[1].position - touches[1].delta;
        const float pixels = ty::Screen::PixelScale();
        // Fingers moving apart make this negative, which narrows the view: a gap growing from 200
        // to 260 gives -60 before the pixel scale.
        amount = (glm::length(was0 - was1) - glm::length(touches[0].position - touches[1].position)) * pixels;
    } else {
        amount = -ty::Input::Axis("Mouse ScrollWheel");
    }
    if (amount == 0.0f) {
        targetFOV = fov;
        return;
    }
    targetFOV = std::clamp(targetFOV + amount * zoomSpeed, minZoom, maxZoom);
    const float f = fov + (targetFOV - fov) * ty::Clamp01(pinchSpeed * ty::Time::Delta());
    // Inverse of the mapping in SetZoom: with limits 5 and 100, a view of 24 gives 1 - 19 / 95 =
    // 0.8, which SetZoom turns back into 24.
    const float sliderValue = 1.0f - ty::Clamp01((f - minZoom) / (maxZoom - minZoom));
    if (zoomSlider) {
        zoomSlider->SetValue(sliderValue);  // the slider's value change applies it to the camera
    } else {
        mapCamera->SetFieldOfView(f);
    }
}

bool MapDragController::PressStartedOnInterface() {
    // Read after the interface has taken this frame's press; a background catcher does not count.
    const ty::UiSystem* ui = ty::UiSystem::Find();
    return ui && ui->PressStartedOnWidget();
}

void MapDragController::StartPan() {
    isDragging = true;
    // Clearing the old speed lets a new press stop a camera that is still coasting.
    dragVelocity = Vec3(0.0f);
}

void MapDragController::Inertia() {
    const Vec3 camera = CameraTransform()->Position();
    targetPosition = camera + dragVelocity;
    // With the default values, a speed of 1 moves the camera 0.125 in the first frame and shrinks
    // by a tenth per frame, reaching zero after 29 frames.
    SetCameraPosition(camera + (targetPosition - camera) * ty::Clamp01(smoothSpeed));
    dragVelocity *= dragDeceleration;
    if (glm::length(dragVelocity) < dragStopThreshold)
        dragVelocity = Vec3(0.0f);
}

void MapDragController::OnFrame() {
    // Noted even while panning is off, so a press that outlasts a hazard drag is still known for what it is.
    if (ty::Input::PointerPressed())
        pressOnInterface_ = PressStartedOnInterface();
    Zoom();
    // Zoom has already run, so pinching and the wheel work even while panning is blocked; a
    // two-finger touch never pans.
    if (!canDrag || ty::Input::TouchCount() == 2) {
        if (zoomSlider)
            zoomSlider->SetInteractable(false);
        return;
    }
    if (zoomSlider)
        zoomSlider->SetInteractable(!isDragging);

    const Vec2 pointer = ty::Input::PointerPosition();
    if (ty::Input::PointerPressed() && !pressOnInterface_ && InsideRect(pointer))
        StartPan();
    // A press that began on a widget (the zoom bar, the follow button) belongs to it: no pan, and follow
    // mode stays as the widget leaves it.
    if (ty::Input::PointerHeld() && !pressOnInterface_) {
        const bool inside = InsideRect(pointer);
        // A press that began outside the area starts panning once the held pointer enters it.
        if (!isDragging && inside)
            StartPan();
        if (!inside) {
            isDragging = false;
            return;
        }
        SetFollowRagdoll(false);
        const Vec2 d = KestroGamesUtils::GetMouseInputVector2() * dragSpeed;
        const Vec3 camera = CameraTransform()->Position();
        // Horizontal pointer movement moves the camera along z and vertical movement along y; x
        // stays put.
        const Vec3 target(camera.x, camera.y + d.y, camera.z + d.x);
        if (smoothDrag) {
            targetPosition = target;
            // A move past a limit is refused along that axis, not clamped.
            if (targetPosition.x < xLimits.x || targetPosition.x > xLimits.y)
                targetPosition.x = camera.x;
            if (targetPosition.z < zLimits.x || targetPosition.z > zLimits.y)
                targetPosition.z = camera.z;
            const Vec3 next = camera + (targetPosition - camera) * ty::Clamp01(smoothSpeed);
            // The speed is taken from the eased step, not the raw drag: with smoothSpeed 0.125, a
            // drag of 8 moves the camera 1 and leaves a speed of 1 times velocityMultiply.
            dragVelocity = (next - camera) * velocityMultiply;
            SetCameraPosition(next);
        } else {
            // A jump is not eased or refused, but it still stops at the lower z limit like every move.
            SetCameraPosition(target);
            dragVelocity = Vec3(0.0f, d.y, d.x);
        }
    }
    if (ty::Input::PointerReleased()) {
        isDragging = false;
    } else if (isDragging) {
        // Coasting waits until the drag ends, otherwise the leftover speed would be added on top
        // of the pan.
        return;
    }
    Inertia();
}

void MapDragController::OnPhysicsStep() {
    if (!_followRagdoll || !ragdollCharacter)
        return;
    const Vec3 camera = CameraTransform()->Position();
    const Vec3 ragdoll = ragdollCharacter->Position();
    // Height keeps the starting offset, while z lines up with the ragdoll itself.
    const Vec3 target(camera.x, ragdoll.y + startOffset.y, ragdoll.z);
    SetCameraPosition(camera + (target - camera) * ty::Clamp01(smoothSpeed));
}

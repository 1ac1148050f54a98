// MapDragController: the course camera. It pans in y and z by drags inside a drag area (with inertia
// after release), zooms by pinch, wheel or slider through the field of view, follows the ragdoll in
// follow mode, and follows a dragged hazard when the pointer leaves the drag area. A press that begins on a
// widget of the interface (UiSystem::PressStartedOnWidget) never pans: it is the widget's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {
class Camera;
class Slider;
class UiRect;
}  // namespace ty

namespace KestroGames::Tumbleyard {
class CustomScrollRect;
}

class MapDragController : public ty::Component {
  public:
    static inline ty::Ref<MapDragController> Instance;

    // The store's scrolling list: a hazard pressed through it is not picked up (ObstaclePlacement).
    ty::Ref<KestroGames::Tumbleyard::CustomScrollRect> customScrollRect;
    ty::Ref<ty::Transform> ragdollCharacter;
    bool canDrag = true;
    ty::Ref<ty::Slider> zoomSlider;
    ty::Ref<ty::SceneObject> followImage;
    ty::Ref<ty::SceneObject> notFollowImage;
    float targetFOV = 60.0f;
    ty::Vec2 xLimits{-1000.0f, 1000.0f};
    ty::Vec2 zLimits{-1000.0f, 1000.0f};
    float minZoom = 5.0f;
    float maxZoom = 100.0f;
    float dragDeceleration = 0.9f;
    float dragStopThreshold = 0.05f;
    float pinchSpeed = 10.0f;
    ty::Vec3 dragVelocity{0.0f};
    ty::Vec3 startPosition{0.0f};
    float minYposition = 0.0f;
    float offCameraSpeed = 0.1f;
    ty::Ref<ty::Camera> mapCamera;
    float dragSpeed = 1.0f;
    bool smoothDrag = true;
    float smoothSpeed = 0.125f;
    float smoothZoomSpeed = 1.0f;
    float zoomSpeed = 1.0f;
    bool touchSupported = false;
    ty::Vec3 targetPosition{0.0f};
    bool isDragging = false;
    ty::Ref<ty::UiRect> mapRect;
    ty::Vec3 offset{0.0f};
    ty::Vec3 startOffset{0.0f};
    float velocityMultiply = 1.0f;
    // Follow mode as the course opens; the first pan, purchase or move still turns it off.
    bool followAtStart = false;

    bool followRagdoll() const { return _followRagdoll; }
    void SetFollowRagdoll(bool value);

    bool InsideRect(ty::Vec2 mousePosition) const;
    void FollowTarget(const ty::Transform& target);
    void NewMinY(float min);
    void SetCameraPosition(const ty::Vec3& pos);
    void SetCanDrag(bool value) { canDrag = value; }
    void InverseSetCanDrag(bool value) { canDrag = !value; }
    void OnToggleChanged();
    // Applies the slider's value to the field of view (bound to the slider's value change).
    void SetZoom(const ty::Slider& slider);
    void SetZoom(float value);
    void RagdollReset();

    void OnWake() override;
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

  private:
    void Zoom();
    void Inertia();
    void StartPan();
    static bool PressStartedOnInterface();
    ty::Transform* CameraTransform() const;
    void UpdateIcons();
    ty::Routine ResetPosition();

    bool _followRagdoll = false;
    bool subscribedToDragging_ = false;
    bool pressOnInterface_ = false;  // the current press began on a widget
};

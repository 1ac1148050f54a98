/*
 * Works out where a virtual camera stands and looks, and eases the main camera toward whichever
 * one leads. Both components enter themselves in SceneGraphics' lists when enabled and leave them
 * when disabled. When the leader differs from the one last shown, the brain freezes the current
 * view as the start of a new blend; the end point is read afresh each step, so a moving target is
 * tracked.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

// Copies the settings only; the list index, scene pointer and activation number keep their
// defaults, so a copy registers for itself when enabled.
VirtualCamera::VirtualCamera(const VirtualCamera& other)
    : Component(other),
      follow(other.follow),
      lookAt(other.lookAt),
      followOffset(other.followOffset),
      priority(other.priority),
      fieldOfView(other.fieldOfView) {}

Vec3 VirtualCamera::ViewPosition() const {
    if (Transform* f = follow.Get())
        return f->Position() + followOffset;
    return GetTransform().Position();
}

Quat VirtualCamera::ViewRotation() const {
    if (Transform* target = lookAt.Get()) {
        Vec3 dir = target->Position() - ViewPosition();
        // A target at the camera's own spot gives no direction to normalise; the object's own
        // rotation is used then.
        if (glm::length(dir) > kEpsilon) {
            dir = glm::normalize(dir);
            // Straight up or down has no horizon; pick another up so the rotation stays defined.
            Vec3 up = std::abs(dir.y) > 0.999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
            return glm::quatLookAtLH(dir, up);
        }
    }
    return GetTransform().Rotation();
}

void VirtualCamera::UpdatePose() {
    GetTransform().SetPositionAndRotation(ViewPosition(), ViewRotation());
}

void VirtualCamera::OnEnabled() {
    graphics_ = SceneGraphics::Find();
    if (graphics_) {
        activation_ = graphics_->NextActivation();
        graphics_->VirtualCameras().Add(this, graphicsIndex);
    }
}

void VirtualCamera::OnDisabled() {
    if (graphics_)
        graphics_->VirtualCameras().Remove(graphicsIndex,
                                           [](VirtualCamera& v) -> int& { return v.graphicsIndex; });
    graphics_ = nullptr;
}

// ---- brain ----

void CameraBrain::OnEnabled() {
    graphics_ = SceneGraphics::Find();
    if (graphics_)
        graphics_->Brains().Add(this, graphicsIndex);
}

void CameraBrain::OnDisabled() {
    if (graphics_)
        graphics_->Brains().Remove(graphicsIndex, [](CameraBrain& b) -> int& { return b.graphicsIndex; });
    graphics_ = nullptr;
    // Clearing these makes the next takeover save a new home pose instead of returning to an old
    // one.
    driving_ = false;
    live_ = nullptr;
}

// A stored 0 stands for the camera's own angle. From 60 to 40 over 1 second, at 0.5 seconds the
// ease gives t = 0.5 and so 50.
float CameraBrain::BlendedFieldOfView(float cameraFieldOfView) const {
    if (!driving_)
        return cameraFieldOfView;
    float from = fromFov_ > 0.0f ? fromFov_ : cameraFieldOfView;
    float to = targetFov_ > 0.0f ? targetFov_ : cameraFieldOfView;
    float t = blendSeconds > 0.0f ? SmoothStep(0.0f, 1.0f, Clamp01(elapsed_ / blendSeconds)) : 1.0f;
    return Lerp(from, to, t);
}

void CameraBrain::Step(float dt, VirtualCamera* leading) {
    Transform& camera = GetTransform();
    Camera* lens = Get<Camera>();
    if (leading != live_.Get()) {
        // Home is saved only when the brain takes over. Passing from one virtual camera to another
        // must keep it, or the blend back would end at a virtual camera's pose.
        if (!driving_) {
            homePosition_ = camera.Position();
            homeRotation_ = camera.Rotation();
            homeFov_ = lens ? lens->FieldOfView() : 0.0f;
        }
        // A new blend starts from wherever the view is now, even halfway through another blend.
        fromFov_ = driving_ ? BlendedFieldOfView(homeFov_) : 0.0f;
        fromPosition_ = camera.Position();
        fromRotation_ = camera.Rotation();
        targetFov_ = leading ? leading->fieldOfView : 0.0f;
        live_ = leading;
        elapsed_ = 0.0f;
        driving_ = true;
    }
    if (!driving_)
        return;
    elapsed_ += dt;
    const float t = blendSeconds > 0.0f ? SmoothStep(0.0f, 1.0f, Clamp01(elapsed_ / blendSeconds)) : 1.0f;
    Vec3 toPosition = leading ? leading->ViewPosition() : homePosition_;
    Quat toRotation = leading ? leading->ViewRotation() : homeRotation_;
    camera.SetPositionAndRotation(glm::mix(fromPosition_, toPosition, t),
                                  glm::slerp(fromRotation_, toRotation, t));
    // The lens follows only when a virtual camera asks for its own; otherwise it stays the camera's (a
    // zoom control may own it).
    if (lens && homeFov_ > 0.0f && (fromFov_ > 0.0f || targetFov_ > 0.0f))
        lens->SetFieldOfView(BlendedFieldOfView(homeFov_));
    // Home is reached and live_ is already null, so later steps return early until a camera leads
    // again.
    if (!leading && t >= 1.0f)
        driving_ = false;
}

}  // namespace ty

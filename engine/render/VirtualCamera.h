// VirtualCamera and CameraBrain: camera positions that the main camera blends to while they are on.
//
// A VirtualCamera stands at its follow target plus `followOffset` (or where its object is) and looks at
// its look-at target (or along its object's Forward()); it moves its own object there every frame. The
// CameraBrain sits on the main camera's object: while any virtual camera is on it blends the camera, over
// `blendSeconds` of game time with an ease in and out, to the leading one (highest priority, then the one
// switched on last); when the last one goes off it blends back to where the camera stood before and
// leaves the camera alone again. Both step in SceneGraphics' Frame slot, after every OnFrame.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace ty {

class SceneGraphics;

class VirtualCamera : public Component {
  public:
    VirtualCamera() = default;
    VirtualCamera(const VirtualCamera& other);

    // Where the view would stand and how it would turn now.
    Vec3 ViewPosition() const;
    Quat ViewRotation() const;
    // Moves this object to the view pose (SceneGraphics calls it each frame).
    void UpdatePose();

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset{-6.0f, 2.0f, 0.0f};  // world units from the follow target
    int priority = 10;
    float fieldOfView = 0.0f;  // degrees; 0 keeps the camera's own

    uint64_t Activation() const { return activation_; }

    void OnEnabled() override;
    void OnDisabled() override;

    int graphicsIndex = -1;

  private:
    SceneGraphics* graphics_ = nullptr;
    uint64_t activation_ = 0;
};

class CameraBrain : public Component {
  public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) : Component(other), blendSeconds(other.blendSeconds) {}

    // The virtual camera being shown or blended to; nullptr when none is on.
    VirtualCamera* Live() const { return live_.Get(); }
    bool IsBlending() const { return driving_ && elapsed_ < blendSeconds; }
    // True while the brain moves the camera (a virtual camera is on, or the blend back has not ended).
    bool IsDriving() const { return driving_; }
    // Field of view the view should use now, given the camera's own. A Camera on the brain's object gets it
    // each step while a virtual camera with a field of view of its own is blended to or from.
    float BlendedFieldOfView(float cameraFieldOfView) const;

    void Step(float dt, VirtualCamera* leading);

    float blendSeconds = 1.0f;

    void OnEnabled() override;
    void OnDisabled() override;

    int graphicsIndex = -1;

  private:
    SceneGraphics* graphics_ = nullptr;
    Ref<VirtualCamera> live_;
    Vec3 fromPosition_{0.0f}, homePosition_{0.0f};
    Quat fromRotation_ = IdentityRotation(), homeRotation_ = IdentityRotation();
    float fromFov_ = 0.0f, targetFov_ = 0.0f, homeFov_ = 0.0f;
    float elapsed_ = 0.0f;
    bool driving_ = false;
};

}  // namespace ty

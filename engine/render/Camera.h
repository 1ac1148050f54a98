// Camera: where the world is seen from — vertical field of view, near and far planes, clear colour, and the
// aspect of ty::Screen. It looks along its transform's Forward() (+z) with Up() up; the view is
// right-handed, so the screen's right is Forward() x Up().
//
// Screen points have their origin at the bottom left with y up (as Input gives them). Works without a
// window: everything here is maths on the transform and the screen size.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace ty {

class Camera : public Component {
  public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // The first enabled camera on an object tagged "MainCamera", else the first enabled camera, else null.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void SetFieldOfView(float degrees);
    float Near() const { return near_; }
    float Far() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    Vec4 ClearColor() const { return clearColor_; }
    void SetClearColor(const Vec4& rgba) { clearColor_ = rgba; }
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    // From the near plane through the screen point, away from the camera.
    Ray ScreenRay(const Vec2& point) const;
    // x, y in screen points; z = distance in front of the camera (negative behind it).
    Vec3 WorldToScreen(const Vec3& world) const;
    // The inverse: the world point under screen point (x, y) at distance z in front of the camera.
    Vec3 ScreenToWorld(const Vec3& pointAndDepth) const;

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Vec4 clearColor_{0.19f, 0.30f, 0.47f, 1.0f};
    bool listed_ = false;
};

}  // namespace ty

/*
 * Turns a transform and lens settings into view and projection matrices, and converts points
 * between screen and world with them. Cameras enter a shared list when enabled and leave it when
 * disabled or destroyed, and Main() picks from that list. Rays come from inverting projection ×
 * view, so ScreenRay, WorldToScreen and ScreenToWorld agree with what the matrices draw.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"

namespace ty {

namespace {

// Enabled cameras in the order they were enabled.
std::vector<Camera*>& Enabled() {
    // A function-local static is built on first use, so the list exists whenever the first camera
    // asks for it.
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

// listed_ is left at false: the copy has its own address, which is not in the list until its own
// OnEnabled.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView_(other.fieldOfView_),
      near_(other.near_),
      far_(other.far_),
      clearColor_(other.clearColor_) {}

// The list holds raw pointers, so a camera destroyed while listed must take itself out or Main()
// would read freed memory.
Camera::~Camera() {
    if (listed_)
        std::erase(Enabled(), this);
}

Camera* Camera::Main() {
    for (Camera* c : Enabled()) {
        if (c->GetObject().HasTag("MainCamera"))
            return c;
    }
    return Enabled().empty() ? nullptr : Enabled().front();
}

void Camera::SetFieldOfView(float degrees) {
    // NaN compares false with everything and would pass both range tests, hence isfinite. At 180
    // degrees the tangent of the half angle has no finite value.
    if (!std::isfinite(degrees) || degrees <= 0.0f || degrees >= 180.0f) {
        Log::Warning("camera on '{}': field of view {} must lie between 0 and 180 degrees; kept {}",
                     GetObject().Name(), degrees, fieldOfView_);
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!std::isfinite(nearPlane) || !std::isfinite(farPlane) || nearPlane <= 0.0f || farPlane <= nearPlane) {
        Log::Warning("camera on '{}': clip planes {} / {} need 0 < near < far; kept {} / {}",
                     GetObject().Name(), nearPlane, farPlane, near_, far_);
        return;
    }
    near_ = nearPlane;
    far_ = farPlane;
}

float Camera::Aspect() const {
    // A screen without height has no ratio; 1 keeps the projection finite.
    return Screen::Height() > 0 ? Screen::Aspect() : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    Vec3 pos = t.Position();
    return glm::lookAt(pos, pos + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

Ray Camera::ScreenRay(const Vec2& point) const {
    Mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Maps pixels to -1..1: x = 600 on an 800 wide screen gives 600 / 800 * 2 - 1 = 0.5. The max
    // avoids dividing by zero.
    float x = point.x / float(std::max(Screen::Width(), 1)) * 2.0f - 1.0f;
    float y = point.y / float(std::max(Screen::Height(), 1)) * 2.0f - 1.0f;
    Vec4 nearPoint = inverse * Vec4(x, y, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(x, y, 1.0f, 1.0f);
    // The inverse of a perspective matrix leaves w different from 1, so each point needs its own
    // divide before the two can be subtracted.
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    return Ray{a, NormalizedOrZero(b - a)};
}

Vec3 Camera::WorldToScreen(const Vec3& world) const {
    Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.0f);
    const Transform& t = GetTransform();
    // Depth is measured along Forward(), not as straight distance, which is the z that
    // ScreenToWorld expects.
    float depth = glm::dot(world - t.Position(), t.Forward());
    // w is near zero for points level with the camera, where no screen position exists; depth is
    // still returned.
    if (std::abs(clip.w) < 1e-12f)
        return Vec3(0.0f, 0.0f, depth);
    Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3((ndc.x + 1.0f) * 0.5f * float(Screen::Width()),
                (ndc.y + 1.0f) * 0.5f * float(Screen::Height()), depth);
}

Vec3 Camera::ScreenToWorld(const Vec3& pointAndDepth) const {
    const Transform& t = GetTransform();
    Ray ray = ScreenRay(Vec2(pointAndDepth));
    Vec3 pos = t.Position();
    Vec3 forward = t.Forward();
    // Walk from the camera's position along the pixel's direction to the plane at that depth.
    float along = glm::dot(ray.direction, forward);
    if (std::abs(along) < 1e-6f)
        return pos;
    // Depth 8 along a ray with along = 0.8 means walking 8 / 0.8 = 10 units.
    return pos + ray.direction * (pointAndDepth.z / along);
}

void Camera::OnEnabled() {
    if (!listed_) {
        Enabled().push_back(this);
        listed_ = true;
    }
}

void Camera::OnDisabled() {
    if (listed_) {
        std::erase(Enabled(), this);
        listed_ = false;
    }
}

}  // namespace ty

/*
 * Each frame puts the object on the camera's ray through the pointer, turned along the step it
 * makes, then runs the wobble on a separate timer. The wobble scales from the size recorded on
 * waking, so repeated presses do not add up.
 */
#include "game/LevelKit/FollowMouse.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/LevelKit/TurnTowards.h"

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void FollowMouse::OnWake() {
    baseScale_ = GetTransform().LocalScale();
}

void FollowMouse::OnFrame() {
    ty::Transform& t = GetTransform();
    const float dt = ty::Time::Delta();
    ty::Camera* camera = ty::Camera::Main();
    if (camera && ty::Input::PointerPresent()) {
        const ty::Ray ray = camera->ScreenRay(ty::Input::PointerPosition());
        // Normalized so that `distance` is measured along the ray, not as depth in front of the
        // camera.
        const ty::Vec3 target = camera->GetTransform().Position() + glm::normalize(ray.direction) * distance;
        const ty::Vec3 step = target - t.Position();
        t.SetRotation(LevelKit::TurnTowards(t.Rotation(), step, turnSpeed * dt));
        t.SetPosition(target);
    }
    if (ty::Input::PointerPressed())
        wobbleTime_ = 0.0f;
    if (wobbleTime_ < 0.0f)
        return;
    wobbleTime_ += dt;
    // At speed 25 the period lasts about 0.25 seconds. A speed of 0 would never complete one, so
    // it ends the wobble at once.
    if (!(wobbleSpeed > 0.0f) || wobbleTime_ * wobbleSpeed >= kTwoPi) {
        wobbleTime_ = -1.0f;
        t.SetLocalScale(baseScale_);
        return;
    }
    t.SetLocalScale(baseScale_ * (1.0f + wobbleAmount * std::sin(wobbleTime_ * wobbleSpeed)));
}

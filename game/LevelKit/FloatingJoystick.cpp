#include "game/LevelKit/FloatingJoystick.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "game/Template/GameManager.h"

void FloatingJoystick::Press(ty::Vec2 point) {
    origin_ = point;
    direction_ = ty::Vec2(0.0f);
    held_ = true;
}

void FloatingJoystick::PullTo(ty::Vec2 point) {
    if (!held_)
        return;
    if (!(radius > 0.0f)) {
        direction_ = ty::Vec2(0.0f);
        return;
    }
    ty::Vec2 pull = (point - origin_) / radius;
    const float length = glm::length(pull);
    if (length < deadZone)
        pull = ty::Vec2(0.0f);
    else if (length > 1.0f)
        pull /= length;
    direction_ = pull;
}

void FloatingJoystick::Release() {
    held_ = false;
    direction_ = ty::Vec2(0.0f);
}

void FloatingJoystick::OnEnabled() {
    GameManager::OnLevelEnd.Add(this, [this] {
        Press(ty::Input::PointerPosition());
        Release();
    });
}

void FloatingJoystick::OnDisabled() {
    GameManager::OnLevelEnd.Remove(this);
    Release();
}

void FloatingJoystick::OnFrame() {
    if (ty::Input::PointerPressed())
        Press(ty::Input::PointerPosition());
    if (held_ && ty::Input::PointerHeld())
        PullTo(ty::Input::PointerPosition());
    if (ty::Input::PointerReleased())
        Release();
}

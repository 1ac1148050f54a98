/*
 * Publishes one direction and one delta per frame in public fields, cleared first so that each
 * early return leaves them empty. Arrow keys come before the pointer, which is read only when the
 * keys add up to nothing.
 */
#include "game/LevelKit/TouchMovement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/LevelKit/LevelKitRules.h"

void TouchMovement::OnWake() {
    Instance = this;
}

TouchMovement::Direction TouchMovement::Dominant(ty::Vec2 d) {
    // A tie goes to the horizontal axis: (1, 1) gives Right.
    if (std::abs(d.x) >= std::abs(d.y))
        return d.x < 0.0f ? Direction::Left : Direction::Right;
    return d.y < 0.0f ? Direction::Down : Direction::Up;
}

void TouchMovement::OnFrame() {
    direction = Direction::None;
    delta = ty::Vec2(0.0f);
    if (!LevelKit::LevelBeingPlayed())
        return;
    // Opposite keys cancel out, so holding Left and Right alone lets the pointer steer.
    const ty::Vec2 keys(float(ty::Input::KeyHeld(kRightKey)) - float(ty::Input::KeyHeld(kLeftKey)),
                        float(ty::Input::KeyHeld(kUpKey)) - float(ty::Input::KeyHeld(kDownKey)));
    if (keys != ty::Vec2(0.0f)) {
        delta = keys;
        direction = Dominant(keys);
        return;
    }
    // The frame of the press itself is skipped; a swipe counts from the next one.
    if (!ty::Input::PointerHeld() || ty::Input::PointerPressed())
        return;
    const float height = float(std::max(ty::Screen::Height(), 1));
    // Both axes are divided by the height, so they share one scale: a movement of 54 on a height
    // of 1080 gives 0.5.
    const ty::Vec2 moved = ty::Input::PointerDelta() * (kHeightTenths / height);
    delta = glm::clamp(moved, ty::Vec2(-maxDelta), ty::Vec2(maxDelta));
    if (glm::length(delta) >= minSwipe)
        direction = Dominant(delta);
}

/*
 * Fixes a goal on enabling and eases to it, the capped share preventing overshoot on long frames.
 */
#include "game/LevelKit/MoveUp.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void MoveUp::OnEnabled() {
    goal_ = GetTransform().Position() + ty::Vec3(0.0f, dy, 0.0f);
}

void MoveUp::OnFrame() {
    const ty::Vec3 at = GetTransform().Position();
    GetTransform().SetPosition(at + (goal_ - at) * std::min(1.0f, moveSpeed * ty::Time::Delta()));
}

/*
 * Interpolates from the point where a leg began to its waypoint, which is read anew each frame;
 * StartLeg takes the current position as the new start, so a turn at 90 % does not jump.
 */
#include "game/LevelKit/LerpMultipleWaypoints.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void LerpMultipleWaypoints::OnEnabled() {
    // Once started, a later enabling resumes the leg in progress instead of going back to the
    // first waypoint.
    if (started_)
        return;
    if (!waypoints || waypoints->Count() == 0) {
        ty::Log::Warning("LerpMultipleWaypoints '{}': no waypoints; it stays where it is",
                         GetObject().Name());
        return;
    }
    started_ = true;
    StartLeg(0);
}

void LerpMultipleWaypoints::Restart() {
    arrived_ = false;
    started_ = waypoints && waypoints->Count() > 0;
    StartLeg(0);
}

void LerpMultipleWaypoints::StartLeg(int target) {
    from_ = GetTransform().Position();
    target_ = target;
    progress_ = 0.0f;
}

void LerpMultipleWaypoints::OnFrame() {
    if (!started_ || arrived_ || !waypoints)
        return;
    const ty::Vec3 to = waypoints->At(target_);
    const float length = glm::length(to - from_);
    // A 10-unit leg at speed 5 gains 0.01 in a 0.02 s frame; a leg of almost no length counts as
    // done, which avoids dividing by zero.
    progress_ = length > ty::kEpsilon ? progress_ + speed * ty::Time::Delta() / length : 1.0f;
    const bool lastLeg = !loop && target_ == waypoints->Count() - 1;
    if (lastLeg && progress_ >= 1.0f) {
        GetTransform().SetPosition(to);
        arrived_ = true;
        return;
    }
    GetTransform().SetPosition(from_ + (to - from_) * std::min(progress_, 1.0f));
    if (!lastLeg && progress_ >= kNextLegAt)
        StartLeg((target_ + 1) % waypoints->Count());
}

/*
 * Each frame does one of three things: rest, step towards the larger bound, or step towards the
 * smaller one. The `grow` and `shrink` flags hand over to each other at the bounds, and the rest
 * is tested first, so it holds the button at full size before the shrink begins.
 */
#include "game/Template/BtnPulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void BtnPulse::OnWake() {
    targetObject = &GetObject();
}

void BtnPulse::OnEnabled() {
    counter = 0;
    timer = 0.0f;
    if (combo)
        currentRatio = 0.0f;
    scaleVector = otherScale ? GetTransform().LocalScale() : ty::Vec3(1.0f);
}

void BtnPulse::StepTowards(float bound) {
    const float gap = bound - currentRatio;
    currentRatio = std::abs(gap) <= approachSpeed ? bound : currentRatio + std::copysign(approachSpeed, gap);
    if (targetObject)
        targetObject->GetTransform().SetLocalScale(scaleVector * currentRatio);
}

void BtnPulse::OnFrame() {
    if (wait && counter >= waitCounter) {
        timer += ty::Time::Delta();
        if (timer > waitSeconds) {
            counter = 0;
            timer = 0.0f;
            GetObject().SetActive(!combo);
        }
        return;
    }
    if (grow) {
        StepTowards(growthBound);
        if (currentRatio > growthBound - epsilon) {
            grow = false;
            shrink = true;
            if (wait)
                ++counter;
        }
        return;
    }
    if (shrink) {
        StepTowards(shrinkBound);
        if (currentRatio < shrinkBound + epsilon) {
            grow = true;
            shrink = false;
        }
        return;
    }
    if (targetObject)
        targetObject->GetTransform().SetLocalScale(scaleVector * shrinkBound);
    grow = true;
    shrink = false;
}

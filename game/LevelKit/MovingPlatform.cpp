/*
 * Tracks a signed distance from the start and places the platform along the normalized direction,
 * so the vector's length does not matter.
 */
#include "game/LevelKit/MovingPlatform.h"

#include <cmath>

#include "engine/core/GameRandom.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void MovingPlatform::OnWake() {
    start_ = GetTransform().LocalPosition();
    // Negative speeds fall below 1 too and are redrawn.
    if (speed < 1.0f) {
        ty::Random& random = ty::GameRandom();
        const float magnitude = random.Range(kRandomSpeedLow, kRandomSpeedHigh);
        speed = random.Value() < 0.5f ? -magnitude : magnitude;
    }
    if (ty::NormalizedOrZero(movingVector) == ty::Vec3(0.0f))
        ty::Log::Warning("MovingPlatform '{}': movingVector is zero; it stands still", GetObject().Name());
}

void MovingPlatform::OnFrame() {
    offset_ += speed * ty::Time::Delta();
    if (std::abs(offset_) >= maxDeltaMovement) {
        // Clamping before the reversal keeps the platform in range: 1.9 plus 0.5 becomes 2, and
        // the next frame moves inward.
        offset_ = offset_ > 0.0f ? maxDeltaMovement : -maxDeltaMovement;
        speed = -speed;
    }
    GetTransform().SetLocalPosition(start_ + ty::NormalizedOrZero(movingVector) * offset_);
}

#include "game/Template/JuicyEnableEffect.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace KestroGames {

void JuicyEnableEffect::OnEnabled() {
    const ty::Transform& t = GetTransform();
    initialScale = t.LocalScale();
    initialPosition = t.Position();
    rising_ = StartRoutine(Rise());
}

// Hidden halfway, the element would otherwise keep its shrunken size and lowered place, and the next
// showing would take those as its own.
void JuicyEnableEffect::OnDisabled() {
    if (rising_) {  // cleared when a rise finishes
        StopRoutine(rising_);
        Restore();
    }
    rising_ = {};
}

void JuicyEnableEffect::Restore() {
    ty::Transform& t = GetTransform();
    t.SetLocalScale(initialScale);
    t.SetPosition(initialPosition);
}

ty::Routine JuicyEnableEffect::Rise() {
    ty::Transform& t = GetTransform();
    t.SetLocalScale(ty::Vec3(0.0f));
    const ty::Vec3 start = initialPosition - ty::Vec3(0.0f, kRiseDistance, 0.0f);
    t.SetPosition(start);
    float elapsed = 0.0f;
    while (elapsed < growDuration) {
        co_await ty::NextFrame();
        elapsed += ty::Time::Delta();
        const float k = ty::Clamp01(growDuration > 0.0f ? elapsed / growDuration : 1.0f);
        const float lift =
            wobbleAmplitude * std::sin(wobbleFrequency * elapsed * 2.0f * std::numbers::pi_v<float>);
        const ty::Vec3 goal = initialPosition + ty::Vec3(0.0f, lift, 0.0f);
        t.SetLocalScale(initialScale * k);
        t.SetPosition(start + (goal - start) * k);
    }
    Restore();
    rising_ = {};
}

}  // namespace KestroGames

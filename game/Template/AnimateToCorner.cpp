/*
 * Enabling the object starts the whole trip afresh: the icon is reset to zero size at its parent's
 * origin, and one routine then moves it frame by frame. The spread works in local space around
 * that origin, while the flight works in world space because its goal is the meter's world
 * position. The routine ends in Collect, which hides the icon and reports the coin to GameManager.
 */
#include "game/Template/AnimateToCorner.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/Template/GameManager.h"

void AnimateToCorner::OnEnabled() {
    ty::Transform& t = GetTransform();
    t.SetLocalScale(ty::Vec3(0.0f));
    t.SetLocalPosition(ty::Vec3(0.0f));
    StartRoutine(Fly());
}

void AnimateToCorner::Collect() {
    GetObject().SetActive(false);
    if (GameManager::Instance)
        GameManager::Instance->OnCoinCollect(1, true);
    else
        ty::Log::Warning("AnimateToCorner '{}': no GameManager to count the coin", GetObject().Name());
}

ty::Routine AnimateToCorner::Fly() {
    ty::Transform& t = GetTransform();
    co_await ty::RealSeconds(waitHalfSec);

    t.SetLocalScale(ty::Vec3(shownScale));
    ty::Random& random = ty::GameRandom();
    const float a = float(random.Range(-spreadRange, spreadRange));
    const float b = float(random.Range(-spreadRange, spreadRange));
    const ty::Vec3 spread(a, b, 0.0f);
    for (int i = 0; i < spreadFrames; ++i) {
        ty::Vec3 p = t.LocalPosition();
        // Each frame covers a fraction of the remaining gap: 0.02 s gives 0.2, while 0.3 s would
        // give 3 and is clamped to 1, so a long frame lands on the point instead of shooting past
        // it.
        p += (spread - p) * ty::Clamp01(ty::Time::Delta() * 10.0f);
        p.z = 0.0f;
        t.SetLocalPosition(p);
        co_await ty::EndOfFrame();
    }

    co_await ty::RealSeconds(waitHalfSec);
    const float speed = float(random.Range(minSpeed, maxSpeed));
    if (!meter) {
        ty::Log::Warning("AnimateToCorner '{}': no meter to fly to; the coin counts where it is",
                         GetObject().Name());
        Collect();
        co_return;
    }
    for (int i = 0; i < maxFlyFrames; ++i) {
        if (!meter)
            break;
        // Read again each frame, so a meter that moves is still followed.
        const ty::Vec3 goal = meter->GetTransform().Position();
        ty::Vec3 p = t.Position();
        p += (goal - p) * ty::Clamp01(ty::Time::Delta() * speed);
        t.SetPosition(p);
        if (std::abs(goal.x - p.x) < arriveDistance) {
            Collect();
            co_return;
        }
        co_await ty::EndOfFrame();
    }
    // Reached when the meter vanished in flight or the frames ran out; the coin still counts
    // unless the icon is already hidden.
    if (GetObject().IsActive())
        Collect();
}

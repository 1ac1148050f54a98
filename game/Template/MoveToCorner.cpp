/*
 * Moves a rectangle in local space through phases chosen by a timer. Waking stores the transform
 * and the destination, enabling resets the position and picks the starting phase, and the frame
 * update moves it until it arrives, reports a coin and deactivates its object. Waking must come
 * first, because enabling uses the stored transform.
 */
#include "game/Template/MoveToCorner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Template/GameManager.h"

namespace {
// The phases of the flight, in seconds of `timer`: spread, pause, then home in.
constexpr float kSpreadEnd = 0.5f;
constexpr float kPauseEnd = 0.7f;
// Enabled during play the timer starts past both, so the rectangle flies straight home.
constexpr float kStraightHome = 2.0f;
// Compared with a squared length, so arrival means within about 0.32 units.
constexpr float kArrivedSquared = 0.1f;
}  // namespace

void MoveToCorner::OnWake() {
    rect = &GetTransform();
    // Read once: moving the target later does not change the destination.
    if (target)
        m_target = target->LocalPosition();
    else
        ty::Log::Warning("MoveToCorner '{}': no target; it flies to its parent's origin", GetObject().Name());
}

void MoveToCorner::OnFirstFrame() {
    game = GameManager::Instance.Get();
}

void MoveToCorner::OnEnabled() {
    // Looked up here too, because enabling can come before the first frame has stored the manager.
    if (!game)
        game = GameManager::Instance.Get();
    rect->SetLocalPosition(ty::Vec3(0.0f));
    timer = (game && game->gameOver) ? 0.0f : kStraightHome;
    ty::Random& random = ty::GameRandom();
    const float x = float(random.Range(-spreadRange, spreadRange));
    const float y = float(random.Range(-spreadRange, spreadRange));
    randomPos = ty::Vec3(x, y, 0.0f);
}

void MoveToCorner::OnFrame() {
    const float dt = ty::Time::Delta();
    if (timer < kSpreadEnd) {
        // At the default speed half a second covers about 500 units, while a corner of the default
        // spread is about 566 away, so the pause can begin short of the point.
        rect->SetLocalPosition(ty::MoveTowards(rect->LocalPosition(), randomPos, speed * dt));
        timer += dt;
        return;
    }
    if (timer < kPauseEnd) {
        timer += dt;
        return;
    }
    const ty::Vec3 p = ty::MoveTowards(rect->LocalPosition(), m_target, speed * dt);
    rect->SetLocalPosition(p);
    const ty::Vec3 d = p - m_target;
    if (glm::dot(d, d) < kArrivedSquared) {
        if (game)
            game->OnCoinCollect(1, false);
        GetObject().SetActive(false);
    }
}

/*
 * Computes launch velocities, curves and pointer movement for callers, and moves or scales
 * transforms over time through routines. The plain helpers return their result at once, while the
 * routines work frame by frame and test their transform again after each wait, ending early when
 * it is gone. Angles come in as degrees and are converted before the trigonometry. Shared static
 * state is small: the last pointer movement, and a counter that makes successive parabolic moves
 * bow to alternate sides.
 */
#include "game/Template/KestroGamesUtils.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace KestroGames::Utils {

using ty::Vec2;
using ty::Vec3;

void KestroGamesUtils::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    ty::KeepAcrossScenes(GetObject());
    Instance = this;
}

// The launch direction is the flat direction to the target tilted up by `angle`, and the speed
// comes from the range formula. For a target 10 units away at the same height, 45 degrees and
// gravity of 9.81, reach is 10, sin(2a) is 1 and the speed is sqrt(98.1), about 9.9.
Vec3 KestroGamesUtils::BallisticVel(const Vec3& startPosition, const Vec3& Target, float angle) {
    const Vec3 d = Target - startPosition;
    const float h = d.y;
    const float dist = glm::length(Vec3(d.x, 0.0f, d.z));
    const float a = angle * kDegToRad;
    const Vec3 aim(d.x, dist * std::tan(a), d.z);
    const float reach = dist + h / std::tan(a);
    const float speed = std::sqrt(reach * glm::length(ty::Physics::Gravity()) / std::sin(2.0f * a));
    const Vec3 result = speed * ty::NormalizedOrZero(aim);
    // An unreachable target (or an angle of 0 or 90 degrees) has no finite answer: no launch at all is
    // safer for a caller than a NaN velocity fed into the physics world.
    if (!ty::IsFinite(result))
        return Vec3(0.0f);
    return result;
}

Vec3 KestroGamesUtils::BallisticVel(const Vec3& Target, float angle) {
    return BallisticVel(Vec3(0.0f), Target, angle);
}

// Straight-line prediction: gravity and drag play no part, so it suits bodies that keep their
// velocity.
Vec3 KestroGamesUtils::FutureRigidbodyPosition(float time, const Vec3& velocity, const Vec3& startPosition) {
    return startPosition + velocity * time;
}

std::vector<Vec3> KestroGamesUtils::Plot(const ty::RigidBody& rigidbody, const Vec3& pos,
                                         const Vec3& velocity, int steps, int amount) const {
    // A negative `steps` or `amount` counts as zero here and gives an empty list.
    std::vector<Vec3> points(size_t(std::max(0, steps) * std::max(0, amount)), Vec3(0.0f));
    // Our world runs one velocity pass per physics step.
    constexpr int kVelocityIterations = 1;
    const float dt = ty::Time::PhysicsStep() / float(kVelocityIterations);
    const Vec3 g = ty::Physics::Gravity() * dt * dt;
    const float keep = 1.0f - dt * rigidbody.Drag();
    // The motion is kept as a displacement per step, not a velocity, which is why gravity above is
    // multiplied by dt twice. With a step of 0.02 s, a velocity of 5 becomes 0.1 units.
    Vec3 step = velocity * dt;
    Vec3 p = pos;
    auto subStep = [&] {
        // Gravity is added before drag is applied, so drag also damps the gravity gained in this
        // same step.
        step = (step + g) * keep;
        p += step;
    };
    auto& random = ty::GameRandom();
    for (int b = 0; b < amount; ++b) {
        for (int skipped = 0; skipped < random.Range(40, 80); ++skipped)
            subStep();
        for (int j = 0; j < steps; ++j) {
            subStep();
            const int index = b * (steps - 1) + j;
            if (index >= 0 && size_t(index) < points.size())
                points[size_t(index)] = p;
        }
    }
    return points;
}

// Gives the index of the highest set bit, or -1 for an empty mask. A mask of 8 takes four shifts
// to reach zero and gives 3; a mask of 10 (bits 1 and 3) also gives 3.
int KestroGamesUtils::LayermaskToLayer(uint32_t layerMask) {
    // The mask is read as a signed int: layer 31 alone is negative and gives -1.
    int value = int(layerMask);
    if (value < 1)
        return -1;
    int shifts = 0;
    while (value > 0) {
        value >>= 1;
        ++shifts;
    }
    return shifts - 1;
}

// Both public getters call this first, so each returns fresh values. With the pointer released the
// movement is zeroed, so an old drag cannot linger.
void KestroGamesUtils::ReadPointerDelta() {
    if (!ty::Input::PointerHeld()) {
        xMovement = 0.0f;
        yMovement = 0.0f;
        lastPos = Vec2(0.0f);
        return;
    }
    // A touch screen reports the first touch; a desktop mouse has no touch, so its own motion is used.
    const auto& touches = ty::Input::Touches();
    Vec2 delta = touches.empty() ? ty::Input::PointerDelta() : touches.front().delta;
    delta *= ty::Screen::PixelScale();
    xMovement = delta.x;
    yMovement = delta.y;
}

std::vector<float> KestroGamesUtils::GetMouseInput() {
    ReadPointerDelta();
    return {xMovement, yMovement};
}

Vec2 KestroGamesUtils::GetMouseInputVector2() {
    ReadPointerDelta();
    return Vec2(xMovement, yMovement);
}

// `omega` is a phase in radians, not a frequency: at t = 0 the result is cos(omega).
// `swingMultiply` sets how fast it swings, and a positive `decayRate` shrinks the swing as t
// grows.
float KestroGamesUtils::DampedSineWave(float t, float decayRate, float swingMultiply, float omega) {
    return std::exp(-t * decayRate) * std::cos(t * swingMultiply + omega);
}

// Each bump grows to `_maxScale` times `startScale` and shrinks back, judged by the x axis alone.
// With a start scale of 1, a maximum of 1.2 and a speed of 2, each way takes about 0.1 s.
// `scaleSpeed` must be positive, or the growing loop never reaches its limit.
ty::Routine KestroGamesUtils::Bump(float _maxScale, ty::Ref<ty::Transform> t, float scaleSpeed,
                                   float delayTimer, int amountOfBumps, Vec3 startScale) {
    const Vec3 base = startScale;
    co_await ty::Seconds(delayTimer);
    for (int i = 0; i < amountOfBumps; ++i) {
        while (t && t->LocalScale().x < _maxScale * base.x) {
            t->SetLocalScale(t->LocalScale() + base * (ty::Time::Delta() * scaleSpeed));
            co_await ty::EndOfFrame();
        }
        while (t && t->LocalScale().x > 1.0f * base.x) {
            t->SetLocalScale(t->LocalScale() - base * (ty::Time::Delta() * scaleSpeed));
            co_await ty::EndOfFrame();
        }
        if (!t)
            co_return;
        // Frame steps overshoot the limit a little; setting the exact scale keeps that error from
        // carrying into the next bump.
        t->SetLocalScale(base);
    }
}

// The arc is added on top of the straight line from start to end. It is zero at t = 0 and t = 1
// and peaks at t = 0.5, where 2 * height - height leaves exactly `height`.
Vec3 KestroGamesUtils::Parabola(const Vec3& start, const Vec3& end, float height, float t) {
    auto f = [height](float x) { return 4.0f * height * x - 4.0f * height * x * x; };
    const float c = ty::Clamp01(t);
    return start + (end - start) * c + Vec3(0.0f, f(t), 0.0f);
}

// Angle 0 points along +y and 90 along +x, so growing angles run clockwise in the xy plane. z
// stays that of the centre.
Vec3 KestroGamesUtils::Circle(float angle, const Vec3& _center, float radius) {
    const float a = angle * kDegToRad;
    return Vec3(_center.x + std::sin(a) * radius, _center.y + std::cos(a) * radius, _center.z);
}

// Reading a missing key also stores the default, so the key exists from then on and a different
// default passed later has no effect.
int KestroGamesUtils::GetIntPref(const std::string& key, int value) {
    auto& store = ty::Settings();
    if (!store.Has(key))
        store.SetInt(key, value);
    return store.GetInt(key, value);
}

float KestroGamesUtils::GetFloatPref(const std::string& key, float value) {
    auto& store = ty::Settings();
    if (!store.Has(key))
        store.SetFloat(key, value);
    return store.GetFloat(key, value);
}

namespace {

ty::Routine MoveLinear(ty::Ref<ty::Transform> t, Vec3 startPos, Vec3 targetPos, float time, bool hideAtEnd) {
    float e = 0.0f;
    while (t) {
        // Testing the time before dividing by it means a zero or negative duration goes straight
        // to the target.
        if (e < time) {
            t->SetPosition(startPos + (targetPos - startPos) * ty::Clamp01(e / time));
            e += ty::Time::Delta();
            co_await ty::EndOfFrame();
            continue;
        }
        t->SetPosition(targetPos);
        if (hideAtEnd)
            t->GetObject().SetActive(false);
        co_return;
    }
}

}  // namespace

ty::Routine KestroGamesUtils::MovefromStartToTarget(ty::Ref<ty::Transform> t, Vec3 startPos, Vec3 targetPos,
                                                    float time) {
    return MoveLinear(t, startPos, targetPos, time, false);
}

// Travels the same straight line as MovefromStartToTarget; the difference is that the object is
// made inactive on arrival.
ty::Routine KestroGamesUtils::MovefromStartToTargetWithNoise(ty::Ref<ty::Transform> t, Vec3 startPos,
                                                             Vec3 targetPos, float time) {
    return MoveLinear(t, startPos, targetPos, time, true);
}

ty::Routine KestroGamesUtils::MoveParabolicToTarget(ty::Ref<ty::Transform> t, Vec3 startPos, Vec3 targetPos,
                                                    float time, float amplitude, bool stayActive) {
    const float m = 1.0f, f = 1.0f;
    ++parabolicCounter;
    auto& random = ty::GameRandom();
    const Vec3 spin(float(random.Range(0, 360)), float(random.Range(0, 360)), float(random.Range(0, 360)));
    float e = 0.0f;
    // An odd count bows towards +x and an even one towards -x, so objects sent one after another
    // fan out.
    const float side = (parabolicCounter % 2 != 0) ? 1.0f : -1.0f;
    while (t) {
        if (!(e < time)) {
            t->GetObject().SetActive(stayActive);
            co_return;
        }
        const float n = ty::Random::Perlin(ty::Time::Now() * f, 0.0f);
        const float k = ty::Clamp01(e / time);
        const float s = std::sin(3.14159265f * k);
        // The sine is 0 at the start and 1 halfway, so the detour fades in and out around the
        // straight path. With an amplitude of 2 and noise of 0.5, the midpoint lies 2.5 units to
        // the side and 5 units up.
        const float lift = (amplitude + n * m) * s;
        t->SetPosition(Vec3(startPos.x + (targetPos.x - startPos.x) * k + lift * side,
                            startPos.y + (targetPos.y - startPos.y) * k + 2.0f * lift,
                            startPos.z + (targetPos.z - startPos.z) * k));
        e += ty::Time::Delta();
        t->Rotate(spin * ty::Time::Delta(), ty::Space::Local);
        co_await ty::NextFrame();
    }
}

}  // namespace KestroGames::Utils

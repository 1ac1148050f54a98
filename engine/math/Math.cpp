/*
 * Rotation conversions, angle measures and scalar or vector stepping, as free functions with no
 * state. Rotations are built through AngleAxis; FromEuler chains three of them, and ToEuler reads
 * the same matrix product back. The interpolation helpers pass their fraction through Clamp01, so
 * they stay between their end points.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace ty {

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    // glm::angleAxis expects a unit axis; one too short to normalise gives no rotation instead of
    // a division by nearly zero.
    if (len < kEpsilon)
        return IdentityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat FromEuler(const Vec3& degrees) {
    Quat qy = AngleAxis(degrees.y, Vec3(0, 1, 0));
    Quat qx = AngleAxis(degrees.x, Vec3(1, 0, 0));
    Quat qz = AngleAxis(degrees.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEuler(const Quat& qIn) {
    // Inverse of FromEuler (y * x * z).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[col][row]
    float sinX = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a quarter degree of x = ±90, y and z turn about the same line and can't be
        // told apart. The whole turn goes to y: angles (90, 30, 10) come back as about (90, 20,
        // 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.0f);
        if (deg < 0)
            deg += 360.0f;
        return deg;
    };
    return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

float AngleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles under about 0.16 degrees read as 0, since acos is mostly rounding noise there.
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

float AngleBetween(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f)
        return 0.0f;
    float d = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(d));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters for a negative maxDistance, which would otherwise reach the division
    // by dist.
    if (dist <= maxDistance || dist == 0.0f)
        return target;
    return current + d / dist * maxDistance;
}

float Repeat(float t, float length) {
    // floor makes negative input wrap upward: t = -1 with length 3 gives 2. The clamp catches
    // rounding at the ends.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With t = 5 and length 3, Repeat leaves 5 of 6, and 3 - |5 - 3| = 1 on the way back.
    return length - std::abs(t - length);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float InverseLerp(float a, float b, float value) {
    if (a == b)
        return 0.0f;
    // Works for a falling range too: a = 10, b = 0, value = 2.5 gives 0.75.
    return Clamp01((value - a) / (b - a));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool NearlyEqual(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

Vec3 NormalizedOrZero(const Vec3& v) {
    float len = glm::length(v);
    return len > kEpsilon ? v / len : Vec3(0.0f);
}

bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace ty

// Math: glm aliases and the few helpers the game's maths needs.
//
// World space is right-handed with y up. An object's local axes: Right() = +x, Up() = +y, Forward() = +z.
// Angles at this API are in degrees unless a name says radians.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace ty {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kEpsilon = 1e-5f;

inline Quat IdentityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation of `degrees` about `axis` (any length).
Quat AngleAxis(float degrees, const Vec3& axis);
// Euler angles in degrees applied in the order z, then x, then y (roll, pitch, yaw).
Quat FromEuler(const Vec3& degrees);
Vec3 ToEuler(const Quat& q);
// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);
// Angle in degrees between two vectors.
float AngleBetween(const Vec3& a, const Vec3& b);

float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
float Repeat(float t, float length);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float Clamp01(float v);
// Vectors equal within a squared distance of 1e-10, as game code compares positions.
bool NearlyEqual(const Vec3& a, const Vec3& b);
// The unit vector, or zero when the length is below 1e-5.
Vec3 NormalizedOrZero(const Vec3& v);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

}  // namespace ty

// Random: the game's seeded random numbers, gradient noise, and the OS's strong random bytes.
//
// The generator is xoshiro128** seeded through splitmix64: small, fast, and built only from integer
// operations, so a seed gives the same sequence on every run and every machine. It is a value type;
// each system that needs its own reproducible stream keeps its own Random.
// Perlin() is stateless 2D gradient noise. SecureBytes() is for ids and tokens, never for gameplay.
// Depends on glm (through Math), getrandom(2) and Log.
#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Math.h"

namespace ty {

class Random {
  public:
    explicit Random(uint64_t seed = 1);
    void Seed(uint64_t seed);

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform between a and b, both included (either order).
    float Range(float a, float b);
    // Uniform in [a, b); a when b <= a.
    int Range(int a, int b);
    // Uniform inside the ball of radius 1.
    Vec3 InsideUnitSphere();

    // Raw 32 random bits.
    uint32_t NextBits();

    // Smooth noise of period 256 in x and y, in [0, 1] and 0.5 on every integer point.
    static float Perlin(float x, float y);

    // Fills `out` from the OS's cryptographically strong source; false (and an error logged) if it cannot.
    static bool SecureBytes(std::span<uint8_t> out);

  private:
    uint32_t state_[4];
};

}  // namespace ty

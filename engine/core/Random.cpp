#include "engine/core/Random.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"

namespace ty {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t RotateLeft(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Ken Perlin's reference permutation, so the noise field is the well-known one.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

int Hash(int x, int y) {
    return kPermutation[(kPermutation[x & 255] + y) & 255];
}

// Eight directions around the circle, all of length sqrt(2), which bounds the noise to [-1, 1].
float Gradient(int hash, float x, float y) {
    constexpr float kRoot2 = 1.41421356f;
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return kRoot2 * x;
        case 5:
            return -kRoot2 * x;
        case 6:
            return kRoot2 * y;
        default:
            return -kRoot2 * y;
    }
}

// 6t^5 - 15t^4 + 10t^3: flat first and second derivatives at the cell edges, so no visible grid.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Mix(float a, float b, float t) {
    return a + t * (b - a);
}

}  // namespace

Random::Random(uint64_t seed) {
    Seed(seed);
}

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t first = SplitMix64(x);
    uint64_t second = SplitMix64(x);
    state_[0] = uint32_t(first);
    state_[1] = uint32_t(first >> 32);
    state_[2] = uint32_t(second);
    state_[3] = uint32_t(second >> 32);
    // An all-zero state would only ever produce zeros.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) {
        state_[0] = 1;
    }
}

uint32_t Random::NextBits() {
    uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
    uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

float Random::Value() {
    // 24 bits fit a float's mantissa exactly; dividing by the largest makes 1 reachable.
    return float(NextBits() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    float t = Value();
    // This form cannot overflow for far-apart ends; the clamp absorbs the last bit of rounding.
    float value = a * (1.0f - t) + b * t;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    uint64_t product = uint64_t(NextBits()) * span;
    uint32_t low = uint32_t(product);
    if (low < span) {
        uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            product = uint64_t(NextBits()) * span;
            low = uint32_t(product);
        }
    }
    return int(int64_t(a) + int64_t(product >> 32));
}

Vec3 Random::InsideUnitSphere() {
    // Rejection from the cube keeps the ball uniform; about half of all tries land inside.
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

float Random::Perlin(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    float cellX = std::floor(x);
    float cellY = std::floor(y);
    // Wrap in float first so huge inputs do not overflow the int conversion.
    int ix = int(std::fmod(cellX, 256.0f) + 256.0f) & 255;
    int iy = int(std::fmod(cellY, 256.0f) + 256.0f) & 255;
    float fx = x - cellX;
    float fy = y - cellY;
    float u = Fade(fx);
    float v = Fade(fy);
    float n00 = Gradient(Hash(ix, iy), fx, fy);
    float n10 = Gradient(Hash(ix + 1, iy), fx - 1.0f, fy);
    float n01 = Gradient(Hash(ix, iy + 1), fx, fy - 1.0f);
    float n11 = Gradient(Hash(ix + 1, iy + 1), fx - 1.0f, fy - 1.0f);
    float noise = Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
    return std::clamp(0.5f + 0.5f * noise, 0.0f, 1.0f);
}

bool Random::SecureBytes(std::span<uint8_t> out) {
    size_t filled = 0;
    while (filled < out.size()) {
        ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Log::Error("Random: getrandom failed after {} of {} bytes: {}", filled, out.size(),
                       std::system_category().message(errno));
            return false;
        }
        filled += size_t(got);
    }
    return true;
}

}  // namespace ty

// KestroUtils: an unbiased in-place shuffle driven by the operating system's strong random source.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace KestroGames::Utils {

class KestroUtils {
  public:
    // Fisher–Yates with rejection of biased bytes. One byte picks among at most 255 items; longer lists
    // are refused with a log line rather than shuffled unevenly.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        ShuffleSpan(std::span<T>(list));
    }
    template <typename T, size_t N>
    static void Shuffle(std::array<T, N>& array) {
        ShuffleSpan(std::span<T>(array));
    }
    template <typename T>
    static void Shuffle(std::span<T> items) {
        ShuffleSpan(items);
    }

  private:
    template <typename T>
    static void ShuffleSpan(std::span<T> items) {
        size_t n = items.size();
        if (n > 255) {
            ty::Log::Error(
                "KestroUtils::Shuffle: {} items is more than one random byte can choose among (255); "
                "the list is left as it was",
                n);
            return;
        }
        while (n > 1) {
            const unsigned limit = unsigned(n) * (255u / unsigned(n));
            uint8_t byte = 0;
            do {
                if (!ty::Random::SecureBytes(std::span<uint8_t>(&byte, 1)))
                    return;
            } while (byte >= limit);
            const size_t k = byte % n;
            --n;
            std::swap(items[k], items[n]);
        }
    }
};

}  // namespace KestroGames::Utils

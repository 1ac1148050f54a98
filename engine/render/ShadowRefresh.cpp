#include "engine/render/ShadowRefresh.h"

#include <cstring>

namespace ty {

bool ShadowRefresh::NeedsDrawing(uint64_t digest, bool everyFrame) {
    const bool stale = !hasMap_ || digest != drawnDigest_;
    const bool draw = stale && (everyFrame || !hasMap_ || !drewLastFrame_);
    if (draw) {
        drawnDigest_ = digest;
        hasMap_ = true;
    }
    drewLastFrame_ = draw;
    return draw;
}

uint64_t MixDigest(uint64_t digest, const void* data, std::size_t bytes) {
    // Four bytes at a time (poses are floats), each folded in with a multiply; the tail byte by byte.
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        uint32_t word = 0;
        std::memcpy(&word, p + i, 4);
        digest = (digest ^ word) * 0x100000001b3ull;
        digest ^= digest >> 29;
    }
    for (; i < bytes; ++i)
        digest = (digest ^ p[i]) * 0x100000001b3ull;
    return digest;
}

}  // namespace ty

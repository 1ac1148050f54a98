/*
 * Turns shadow quality levels into lower-case names and back; parsing compares with NameOf, so
 * both directions share one exact, case-sensitive spelling.
 */
#include "engine/render/ShadowQuality.h"

namespace ty {

const char* NameOf(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Low:
            return "low";
        case ShadowQuality::Medium:
            return "medium";
        // Leaves the switch to share the fallback return.
        case ShadowQuality::High:
            break;
    }
    return "high";
}

std::optional<ShadowQuality> ShadowQualityNamed(std::string_view name) {
    for (ShadowQuality q : {ShadowQuality::Low, ShadowQuality::Medium, ShadowQuality::High}) {
        if (name == NameOf(q))
            return q;
    }
    return std::nullopt;
}

}  // namespace ty

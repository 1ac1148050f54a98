// ShadowQuality: how much the sun's shadow costs — the shadow map's size and how many taps soften its
// edge. Low and medium read one hardware-filtered tap (a 2 × 2 comparison), high five; low also halves
// the map. The automatic render-scale pick lowers it together with the scale.
#pragma once

#include <optional>
#include <string_view>

namespace ty {

enum class ShadowQuality { Low, Medium, High };

struct ShadowSettings {
    int mapSize;
    int taps;  // 1 or 5
};

constexpr ShadowSettings SettingsOf(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Low:
            return {512, 1};
        case ShadowQuality::Medium:
            return {1024, 1};
        case ShadowQuality::High:
            break;
    }
    return {1024, 5};
}

const char* NameOf(ShadowQuality quality);
// "low", "medium" or "high"; nullopt for anything else.
std::optional<ShadowQuality> ShadowQualityNamed(std::string_view name);

}  // namespace ty

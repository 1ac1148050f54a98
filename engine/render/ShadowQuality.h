// ShadowQuality: how much the sun's shadow costs — the side of its shadow map and how far apart the five
// filter taps reach. Rasterising the map is the cost (a 1024² map took 3–7 ms more per frame than a 512²
// one on a software rasteriser); five taps keep a larger map's edges soft, and the medium map spreads them a
// little less wide in texels. Low reads its 512² map with the four outer taps only (LitVariant): at the
// lowest render scale they soften an edge as the five do.
// The lower levels also draw the map at most every second frame while things move in it (ShadowRefresh).
// The automatic render-scale pick lowers the quality together with the scale.
#pragma once

#include <optional>
#include <string_view>

namespace ty {

enum class ShadowQuality { Low, Medium, High };

struct ShadowSettings {
    int mapSize;
    float tapSpread;  // offset of the four outer taps from the centre, in texels (five-tap builds only)
    // Draw the map again in every frame something in it moved; otherwise at most every second frame
    // (moving shadows trail a frame behind, still ones stay exact).
    bool redrawEveryFrame;
};

constexpr ShadowSettings SettingsOf(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Low:
            return {512, 1.0f, false};
        case ShadowQuality::Medium:
            return {768, 1.1f, false};
        case ShadowQuality::High:
            break;
    }
    return {1024, 1.2f, true};
}

const char* NameOf(ShadowQuality quality);
// "low", "medium" or "high"; nullopt for anything else.
std::optional<ShadowQuality> ShadowQualityNamed(std::string_view name);

}  // namespace ty

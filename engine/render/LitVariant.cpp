#include "engine/render/LitVariant.h"

namespace ty {

LitVariant LitVariantFor(ShadowQuality quality, bool shadowed) {
    if (!shadowed)
        return LitVariant::Unshadowed;
    // At the lowest scale the four outer taps alone soften the edge as five do (one filtered tap left
    // the 512² map's texels as visible steps along every shadow edge).
    return quality == ShadowQuality::Low ? LitVariant::FourTaps : LitVariant::FiveTaps;
}

int ShadowTapsOf(LitVariant variant) {
    switch (variant) {
        case LitVariant::Unshadowed:
            return 0;
        case LitVariant::FourTaps:
            return 4;
        case LitVariant::FiveTaps:
            break;
    }
    return 5;
}

const char* DefinesOf(LitVariant variant) {
    switch (variant) {
        case LitVariant::Unshadowed:
            return "#define SHADOW_TAPS 0\n";
        case LitVariant::FourTaps:
            return "#define SHADOW_TAPS 4\n";
        case LitVariant::FiveTaps:
            break;
    }
    return "#define SHADOW_TAPS 5\n";
}

const char* NameOf(LitVariant variant) {
    switch (variant) {
        case LitVariant::Unshadowed:
            return "lit without shadows";
        case LitVariant::FourTaps:
            return "lit, four shadow taps";
        case LitVariant::FiveTaps:
            break;
    }
    return "lit, five shadow taps";
}

}  // namespace ty

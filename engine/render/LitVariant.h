// LitVariant: which build of the lit shader draws a batch. A software rasteriser runs both sides of a
// branch, so shadow taps behind a switch cost the same switched off as on; each build carries only the
// taps it reads, chosen by the shadow quality and whether the batch shows the sun's shadow at all.
#pragma once

#include "engine/render/ShadowQuality.h"

namespace ty {

enum class LitVariant { Unshadowed, FourTaps, FiveTaps };
inline constexpr int kLitVariantCount = 3;

// `shadowed`: the sun casts shadows this frame, its map is ready and the batch receives them.
LitVariant LitVariantFor(ShadowQuality quality, bool shadowed);
// Shadow-map reads per lit pixel: 0, 4 or 5 (each a filtered 2 × 2 compare).
int ShadowTapsOf(LitVariant variant);
// The lines put before the lit fragment shader's source to build this variant.
const char* DefinesOf(LitVariant variant);
const char* NameOf(LitVariant variant);

}  // namespace ty

// ColorHsv: hue turns for the staircase's rainbow — an RGB colour read as hue, saturation and value and back.
#pragma once

#include "engine/math/Math.h"

namespace LevelKit {

// (hue, saturation, value), each 0..1, for an RGB colour (alpha ignored).
ty::Vec3 ToHsv(const ty::Vec4& rgb);
// An opaque RGB colour for (hue, saturation, value); the hue wraps around 1.
ty::Vec4 FromHsv(float hue, float saturation, float value);

}  // namespace LevelKit

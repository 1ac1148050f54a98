// ViewVolume: the six planes of a view-projection matrix's clip volume (a camera's frustum or the sun's
// shadow box), for throwing out whole objects whose bounding sphere lies outside before they are drawn.
// The renderer draws nothing outside the volume anyway (the clipper removes it), so leaving those
// objects out changes no pixel; it saves their vertex work, which a software rasteriser does on the
// frame's own thread. Pure math.
#pragma once

#include <array>

#include "engine/math/Math.h"

namespace ty {

class ViewVolume {
  public:
    // Everything (no planes cut).
    ViewVolume() = default;
    explicit ViewVolume(const Mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes.
    bool MayContain(const Vec3& centre, float radius) const;

  private:
    std::array<Vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0, xyz of unit length
    bool everything_ = true;
};

}  // namespace ty

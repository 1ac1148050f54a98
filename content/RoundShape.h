// RoundShape: an interface graphic that draws a disc, or a ring, inscribed in its rectangle (the circle
// fits the rectangle's smaller side). `hole` is the share of the radius left open in the middle: 0 draws a
// disc, 0.8 a thin ring. Drawn as kSegments quads round the centre, nothing allocated per frame.
#pragma once

#include "engine/ui/Graphic.h"

namespace content {

class RoundShape : public ty::Graphic {
  public:
    static constexpr int kSegments = 40;
    float hole = 0.0f;

    // Only the round part takes the pointer, not the rectangle's corners.
    bool HitTest(ty::Vec2 local) const override;
    void Draw(ty::UiPainter& painter) const override;
};

}  // namespace content

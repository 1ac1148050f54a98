// SimpleLineRendererRope: a rope hanging between two points, drawn every frame as a cubic Bézier on the line
// renderer of its object: the inner control points sit at a third and two thirds of the way, `sag` lower.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class SimpleLineRendererRope : public ty::Component {
  public:
    ty::Ref<ty::Transform> start;
    ty::Ref<ty::Transform> end;
    float sag = 1.0f;
    int points = 20;

    void OnFirstFrame() override;
    void OnFrame() override;
};

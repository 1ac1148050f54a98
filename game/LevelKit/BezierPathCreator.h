// BezierPathCreator: a BezierPath through its waypoints, one cubic segment between each neighbouring pair,
// the inner control points at a third and two thirds of the chord. Built at the first frame, or on Build().
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/LevelKit/BezierPath.h"

class BezierPathCreator : public ty::Component {
  public:
    std::vector<ty::Ref<ty::Transform>> waypoints;
    BezierPath path;

    void OnFirstFrame() override { Build(); }
    void Build();
};

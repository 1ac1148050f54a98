// BezierPathRenderer: draws each segment of a BezierPathCreator's path with a line renderer of its own (made
// on child objects at the first frame), `resolution` + 1 points a segment.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/LevelKit/BezierPathCreator.h"

namespace ty {
class LineRenderer;
}

class BezierPathRenderer : public ty::Component {
  public:
    ty::Ref<BezierPathCreator> creator;
    int resolution = 50;

    void OnFirstFrame() override;

    const std::vector<ty::Ref<ty::LineRenderer>>& Lines() const { return lines_; }

  private:
    std::vector<ty::Ref<ty::LineRenderer>> lines_;
};

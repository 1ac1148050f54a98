// ShopGrid: the layout container of a shop tab — places its shown children in rows of `columns` cells
// from its top-left corner, left to right, each child's rectangle centred in its cell. It arranges again
// whenever the number of shown children changes (cards are added at start, the grid grows when every item
// is unlocked), so it costs a walk over its children per frame and nothing else.
//
// Configuration: `cellSize`, `spacing`, `columns`, `padding` (canvas units). Needs a UiRect on its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace KestroGames {

class ShopGrid : public ty::Component {
  public:
    ty::Vec2 cellSize{200.0f, 200.0f};
    ty::Vec2 spacing{20.0f, 20.0f};
    ty::Vec2 padding{20.0f, 20.0f};  // from the left and the top edge
    int columns = 4;

    void OnFrame() override;
    // Places the shown children now.
    void Arrange();

  private:
    int ShownChildren() const;
    int arranged_ = -1;
};

}  // namespace KestroGames

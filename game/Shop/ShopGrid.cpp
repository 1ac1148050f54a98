/*
 * Lays out the active children in equal cells and repeats this only when their number differs from
 * the one last arranged, so a changed setting needs a direct call to Arrange.
 */
#include "game/Shop/ShopGrid.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"

namespace KestroGames {

int ShopGrid::ShownChildren() const {
    int shown = 0;
    for (const ty::Transform* child : GetTransform().Children())
        shown += child->GetObject().IsActive() ? 1 : 0;
    return shown;
}

void ShopGrid::OnFrame() {
    if (ShownChildren() != arranged_)
        Arrange();
}

void ShopGrid::Arrange() {
    const int perRow = std::max(1, columns);
    int index = 0, shown = 0;
    for (ty::Transform* child : GetTransform().Children()) {
        ty::SceneObject& object = child->GetObject();
        if (!object.IsActive())
            continue;
        // Counted before the UiRect test, as ShownChildren does; otherwise one child without a
        // rectangle would make OnFrame arrange again every frame.
        ++shown;
        ty::UiRect* rect = object.Get<ty::UiRect>();
        if (!rect)
            continue;
        const int column = index % perRow, row = index / perRow;
        ++index;
        // Anchored at the grid's top-left corner, so the cards stay put when the grid's height changes.
        rect->SetAnchors(ty::Vec2(0.0f, 1.0f), ty::Vec2(0.0f, 1.0f));
        rect->SetPivot(ty::Vec2(0.5f));
        // With the default settings the sixth card (index 5) falls in column 1 and row 1: x = 20 +
        // 220 + 100 = 340 and y = -340.
        rect->SetAnchoredPosition(
            ty::Vec2(padding.x + (cellSize.x + spacing.x) * float(column) + 0.5f * cellSize.x,
                     -(padding.y + (cellSize.y + spacing.y) * float(row) + 0.5f * cellSize.y)));
    }
    arranged_ = shown;
}

}  // namespace KestroGames

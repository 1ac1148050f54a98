/*
 * Works the upgrade menu one gesture per turn: each call looks at the menu afresh and opens it,
 * taps a buy button, drags the list or closes it. Nothing about the gesture is remembered between
 * turns, so a row out of sight is dragged closer on one turn and bought on a later one, once it
 * lies inside the view. A true result means that a gesture was queued.
 */
#include "game/Autoplay/UpgradePlan.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/Autoplay/UpgradeRows.h"
#include "game/Economy/ProductionManager.h"
#include "game/Economy/UpgradeMenuElement.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames::Autoplay {

namespace {

constexpr int kScrollFrames = 12;
constexpr int kScrollHoldFrames = 8;

ty::UiRect* ListView(UpgradeMenu& menu) {
    return menu.contentHolder ? menu.contentHolder->ParentRect() : nullptr;
}

}  // namespace

void UpgradePlan::OnSceneOpened(int /*scene*/) {
    menu_.Forget();
}

UpgradeMenuElement* UpgradePlan::RowToBuy(UpgradeMenu& menu) const {
    const Player* wallet = Player::Instance.Get();
    const ProductionManager* machines = ProductionManager::Instance.Get();
    if (!wallet || !machines)
        return nullptr;
    return CheapestAffordableRow(menu, *machines, wallet->money, paybackSeconds).row;
}

bool UpgradePlan::ScrollTo(AutoplayContext& context, UpgradeMenu& menu, const UpgradeMenuElement& row) const {
    ty::UiRect* view = ListView(menu);
    if (!view || !row.button)
        return false;
    const ty::Rect area = view->ScreenRect();
    const ty::Vec2 at = WidgetCentre(row.button->GetObject());
    // The finger goes down on the left of the list, on the rows' pictures, away from the buy buttons.
    const float x = area.min.x + 0.1f * (area.max.x - area.min.x);
    const float reach = 0.4f * (area.max.y - area.min.y);
    // One drag covers at most 40% of the list's height, split evenly around its middle so the
    // finger stays inside. In a list 500 high, a row 350 from the middle moves 200 on the first
    // drag and needs another turn.
    const float move = std::clamp(area.Center().y - at.y, -reach, reach);
    const ty::Vec2 from(x, area.Center().y - 0.5f * move);
    return context.pointer.Drag(from, from + ty::Vec2(0.0f, move), kScrollFrames, kScrollHoldFrames);
}

bool UpgradePlan::TryAct(AutoplayContext& context) {
    UpgradeMenu* menu = menu_.Get(context.gameSeconds);
    if (!menu || !menu->menu)
        return false;
    const bool open = menu->menu->IsActiveInTree();
    // Saving leaves no row to buy, which keeps a closed menu closed and sends an open one to the
    // close button below.
    UpgradeMenuElement* row = context.savingForNextCourse ? nullptr : RowToBuy(*menu);
    if (!open) {
        const bool marked = menu->upgradeAvailable && menu->upgradeAvailable->IsActiveInTree();
        if (!row || !marked || !menu->openMenuButton)
            return false;
        return PressIfReady(context.pointer, menu->openMenuButton->Get<ty::Button>());
    }
    if (!row)
        return PressIfReady(context.pointer, FindButton(menu->menu->GetTransform(), "Close"));
    ty::UiRect* view = ListView(*menu);
    // The button can be used unchecked here, since rows without one are never picked.
    const ty::Vec2 at = WidgetCentre(row->button->GetObject());
    // A button whose centre is outside the list's view must not be tapped. A tap that is refused
    // for another reason also falls through to the drag.
    if (view && view->ScreenRect().Contains(at) && PressIfReady(context.pointer, row->button.Get())) {
        ++bought;
        return true;
    }
    return ScrollTo(context, *menu, *row);
}

}  // namespace KestroGames::Autoplay

// MachinePlan: the production machines. Among the groups on the course it picks the purchase that brings
// the most income per money spent (a group's unlock or its next level, from the panel's prices and the
// machines' numbers) among those the wallet can pay and that pay back within `paybackSeconds`; then, as a
// player would, it stops the camera following the figure, zooms out with the slider and drags the map
// until the group stands well inside the screen, taps the group, presses the button of the panel that
// opens (again while the same group stays the best buy), closes the panel with a tap beside it, and
// finally puts the zoom back and the camera following the figure again.
//
// Money goes to what pays back soonest: when a row of the upgrade menu pays back sooner than the best
// machine purchase and the wallet holds its price (or will within `reachSeconds` of the machines' income),
// the plan leaves the money to the upgrade plan.
//
// The next course asks for every machine at a level (LevelManager): when nothing pays back in time, the
// cheapest level of a group still below it is bought, so the bot never waits forever on slow payers.
//
// Purchases come in rounds: the plan buys while something worth it can be paid, puts the camera back,
// and leaves the machines alone for `restSeconds`.
//
// One gesture per turn; what the plan is in the middle of is a small state kept between turns. Nothing is
// bought while the bot saves for the next course.
#pragma once

#include <array>

#include "engine/math/Math.h"
#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/Payback.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Economy/UpgradeMenu.h"
#include "game/Template/LevelManager.h"

class MapDragController;

namespace KestroGames {
class MachineGroup;
class ProductionManager;
}  // namespace KestroGames

namespace KestroGames::Autoplay {

class MachinePlan : public AutoplayPlan {
  public:
    // Longest payback of a purchase worth making, in game seconds of the income it adds.
    float paybackSeconds = 240.0f;
    // The camera's field of view the plan zooms out to while it works on the machines (degrees): the
    // yard and a group's menu fit the screen, and the panels' buttons stay large enough to hit.
    float framingFieldOfView = 62.0f;
    // Screen points kept free at the left and right edges (the buttons and the zoom slider stand there)
    // and at the top and bottom of the map's drag area.
    float sideMargin = 130.0f;
    float endMargin = 40.0f;
    // Seconds of the machines' income the plan waits for an upgrade row that pays back sooner.
    float reachSeconds = 60.0f;
    // Game seconds between two rounds of purchases, while the camera follows the figure (and the hazards
    // get the turn and the money).
    float restSeconds = 20.0f;
    // Game seconds a group whose every press point is hidden behind a hazard is left alone.
    float blockedSeconds = 30.0f;
    // Drags allowed to bring one group on screen before the plan gives up on it for a while.
    int mostDrags = 40;

    const char* Name() const override { return "machines"; }
    void OnSceneOpened(int scene) override;
    bool TryAct(AutoplayContext& context) override;

    // Purchases pressed (unlocks and levels).
    int purchases = 0;

  private:
    static constexpr size_t kMostGroups = 16;
    static constexpr int kMostZoomTaps = 3;

    // The best purchase now, or -1; `levelForTheMove` is the level the next course asks of every group
    // (0: none known).
    int BestGroup(const AutoplayContext& context, int levelForTheMove, Purchase& purchase) const;
    // Whether an upgrade row that pays back sooner than `machine` should have the money.
    bool LeaveToUpgrades(const AutoplayContext& context, const Purchase& machine);
    MachineGroup* GroupAt(int index) const;
    // The screen area a group must stand in to be tapped.
    bool SafeArea(const MapDragController& camera, ty::Vec2& min, ty::Vec2& max) const;
    bool Inside(ty::Vec2 point, const MapDragController& camera) const;
    bool OpenPanel(AutoplayContext& context, MachineGroup& group, MapDragController& camera);
    bool Frame(AutoplayContext& context, const ty::Vec3& world, MapDragController& camera);
    bool PressOutside(AutoplayContext& context, const MapDragController& camera);
    bool PutCameraBack(AutoplayContext& context, MapDragController& camera);
    bool SetZoom(AutoplayContext& context, MapDragController& camera, float value);
    bool PressFollow(AutoplayContext& context, MapDragController& camera);
    // Whether a shown group stands behind the screen point: a press there on the interface would reach
    // the group as well and open its menu.
    bool GroupBehind(ty::Vec2 point) const;

    SceneLookup<UpgradeMenu> upgradeMenu_;
    SceneLookup<LevelManager> levels_;
    std::array<double, kMostGroups> blockedUntil_{};
    int target_ = -1;
    int drags_ = 0;
    // What the plan changed and has to put back.
    float zoomBefore_ = -1.0f;
    int zoomTaps_ = 0;
    // A round of purchases is under way; the next may start at nextRound_.
    bool working_ = false;
    double nextRound_ = -1.0;
    bool stoppedFollowing_ = false;
};

}  // namespace KestroGames::Autoplay

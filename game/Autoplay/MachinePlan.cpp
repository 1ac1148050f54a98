#include "game/Autoplay/MachinePlan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/Autoplay/MachineFronts.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/Autoplay/UpgradeRows.h"
#include "game/Autoplay/WidgetPress.h"
#include "game/Economy/MachineGroup.h"
#include "game/Economy/MachineYard.h"
#include "game/Economy/MapDragController.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"

namespace KestroGames::Autoplay {

namespace {

using ty::Vec2;
using ty::Vec3;

constexpr int kDragFrames = 15;
// Held still before letting go, so the map does not glide on and every drag moves it by what was asked.
constexpr int kDragHoldFrames = 3;
// Share of the drag area one drag may cross.
constexpr float kLongestDrag = 0.8f;
// Screen points between the places tried for a press that something stands in front of.
constexpr float kStepAside = 60.0f;

ty::Rect ScreenArea() {
    return ty::Rect{Vec2(0.0f), Vec2(float(ty::Screen::Width()), float(ty::Screen::Height()))};
}

ty::Rect DragArea(const MapDragController& camera) {
    return camera.mapRect ? camera.mapRect->ScreenRect() : ScreenArea();
}

// Whatever would take a press at the point before the world behind it: a hazard or the figure.
uint32_t InTheWayMask() {
    return ty::Layers::Mask({"Obstacle", "Ragdoll", "IgnoreRagdoll", "InverseIgnoreRagdoll"});
}

// Whether a hazard or the figure stands under the point nearer than `distance`.
bool SomethingInFront(const ty::Camera& view, Vec2 point, float distance) {
    ty::RayHit hit;
    return ty::Physics::RayCast(view.ScreenRay(point), hit, distance, InTheWayMask(), true);
}

// A point of the map a press can start on without taking anything: no widget, no hazard, no figure.
bool FreeMapPoint(const ty::Camera& view, Vec2 point) {
    return InterfaceFreeAt(point) && !SomethingInFront(view, point, ty::Physics::kUnlimited);
}

// Where a group is brought: left of the middle, so the groups beside it stay clear of the zoom slider and
// the follow button at the right edge.
Vec2 Aim(Vec2 min, Vec2 max) {
    return Vec2(min.x + 0.4f * (max.x - min.x), 0.5f * (min.y + max.y));
}

ty::SceneObject* PressTarget(MachineGroup& group) {
    for (ty::Transform* child : group.GetTransform().Children()) {
        if (child->GetObject().Get<ty::PressArea>())
            return &child->GetObject();
    }
    return nullptr;
}

ProductionMenuElement* ShownPanel(const MachineGroup& group) {
    if (!group.productionUpgradeMenu)
        return nullptr;
    const ProductionUpgradeMenu& menu = *group.productionUpgradeMenu;
    for (const ty::Ref<ProductionMenuElement>* panel : {&menu.unlockUI, &menu.upgradeUI}) {
        if (*panel && (*panel)->GetObject().IsActiveInTree())
            return panel->Get();
    }
    return nullptr;
}

}  // namespace

void MachinePlan::OnSceneOpened(int /*scene*/) {
    upgradeMenu_.Forget();
    levels_.Forget();
    blockedUntil_.fill(0.0);
    target_ = -1;
    drags_ = 0;
    // The new course's camera starts as the course opens it.
    zoomBefore_ = -1.0f;
    stoppedFollowing_ = false;
    working_ = false;
    nextRound_ = -1.0;
}

MachineGroup* MachinePlan::GroupAt(int index) const {
    ProductionManager* manager = ProductionManager::Instance.Get();
    const MachineYard* yard = manager ? manager->GetObject().Get<MachineYard>() : nullptr;
    if (!yard || index < 0 || size_t(index) >= yard->groups.size())
        return nullptr;
    return yard->groups[size_t(index)].Get();
}

int MachinePlan::BestGroup(const AutoplayContext& context, int levelForTheMove,
                           Purchase& bestPurchase) const {
    const Player* wallet = Player::Instance.Get();
    if (!wallet)
        return -1;
    // The purchase that pays back best in time; failing that, the cheapest step of a group still below
    // the level the next course asks for.
    int best = -1, cheapest = -1;
    float bestShare = 0.0f;
    Purchase cheapestPurchase;
    for (int i = 0; size_t(i) < kMostGroups; ++i) {
        MachineGroup* group = GroupAt(i);
        if (!group)
            break;
        const Unlockable* numbers = group->Group();
        if (!numbers || !group->GetObject().IsActiveInTree() ||
            context.gameSeconds < blockedUntil_[size_t(i)])
            continue;
        const Purchase purchase = NextMachinePurchase(*numbers);
        if (purchase.price <= 0.0f || purchase.price > wallet->money)
            continue;
        if (purchase.PaysBackWithin(paybackSeconds)) {
            const float share = purchase.gainPerSecond / purchase.price;
            if (best < 0 || share > bestShare) {
                best = i;
                bestShare = share;
                bestPurchase = purchase;
            }
        }
        const bool belowTheMove = !numbers->isUnlocked || numbers->Level() < levelForTheMove;
        if (belowTheMove && (cheapest < 0 || purchase.price < cheapestPurchase.price)) {
            cheapest = i;
            cheapestPurchase = purchase;
        }
    }
    if (best >= 0 || levelForTheMove <= 0)
        return best;
    bestPurchase = cheapestPurchase;
    return cheapest;
}

bool MachinePlan::LeaveToUpgrades(const AutoplayContext& context, const Purchase& machine) {
    UpgradeMenu* menu = upgradeMenu_.Get(context.gameSeconds);
    const ProductionManager* machines = ProductionManager::Instance.Get();
    // The rows can be bought only through the menu's button.
    if (!menu || !machines || !menu->openMenuButton || !menu->openMenuButton->IsActiveInTree())
        return false;
    const RowOffer row = SoonestPayingRow(*menu, *machines);
    if (!row.row || !row.purchase.PaysBackWithin(paybackSeconds) ||
        row.purchase.PaybackSeconds() >= machine.PaybackSeconds())
        return false;
    const float missing = row.purchase.price - Player::Instance->money;
    return missing <= MachineIncomePerSecond(*machines) * reachSeconds;
}

bool MachinePlan::SafeArea(const MapDragController& camera, Vec2& min, Vec2& max) const {
    const ty::Rect area = DragArea(camera);
    min = Vec2(std::max(area.min.x, sideMargin), area.min.y + endMargin);
    max = Vec2(std::min(area.max.x, float(ty::Screen::Width()) - sideMargin), area.max.y - endMargin);
    return min.x < max.x && min.y < max.y;
}

bool MachinePlan::Inside(Vec2 point, const MapDragController& camera) const {
    Vec2 min, max;
    return SafeArea(camera, min, max) && point.x >= min.x && point.x <= max.x && point.y >= min.y &&
           point.y <= max.y;
}

bool MachinePlan::TryAct(AutoplayContext& context) {
    MapDragController* camera = MapDragController::Instance.Get();
    if (!camera || !camera->mapCamera || !ProductionManager::Instance || !Player::Instance)
        return false;
    Purchase purchase;
    const LevelManager* levels = levels_.Get(context.gameSeconds);
    // AllUpgrades asks for one below the hint's number.
    const int levelForTheMove = levels ? levels->upgradeLevelNeededToGoToNextLevel - 1 : 0;
    int best = context.savingForNextCourse ? -1 : BestGroup(context, levelForTheMove, purchase);
    if (best >= 0 && LeaveToUpgrades(context, purchase))
        best = -1;

    for (int i = 0; size_t(i) < kMostGroups; ++i) {
        MachineGroup* group = GroupAt(i);
        if (!group)
            break;
        ProductionMenuElement* panel = ShownPanel(*group);
        if (!panel)
            continue;
        if (i == best && panel->button && panel->button->IsInteractable()) {
            if (PressIfReady(context.pointer, panel->button.Get())) {
                ++purchases;
                return true;
            }
            // The panel's button is off the screen or under something: bring the panel into the middle.
            if (Frame(context, panel->GetTransform().Position(), *camera))
                return true;
        }
        return PressOutside(context, *camera);
    }

    if (best < 0) {
        target_ = -1;
        if (PutCameraBack(context, *camera))
            return true;
        if (working_) {
            // A round of purchases is over: the camera follows the figure for a while before the next.
            working_ = false;
            nextRound_ = context.gameSeconds + restSeconds;
        }
        return false;
    }
    if (!working_ && context.gameSeconds < nextRound_)
        return false;
    if (!working_) {
        working_ = true;
        // Whoever stopped the camera following (a drag, a press on a panel over the map), the round
        // ends with it following the figure again.
        stoppedFollowing_ = true;
    }
    if (best != target_) {
        target_ = best;
        drags_ = 0;
        zoomTaps_ = 0;
    }
    MachineGroup* group = GroupAt(best);
    if (camera->followRagdoll()) {
        // A touch on the map stops the camera following the figure, as it does for a player.
        return PressOutside(context, *camera);
    }
    const float framing = 1.0f - (framingFieldOfView - camera->minZoom) / (camera->maxZoom - camera->minZoom);
    // A tap the slider missed is tried again.
    if (zoomTaps_ < kMostZoomTaps && camera->zoomSlider &&
        camera->mapCamera->FieldOfView() < framingFieldOfView - 1.0f) {
        const float before = camera->zoomSlider->NormalizedValue();
        if (SetZoom(context, *camera, framing)) {
            ++zoomTaps_;
            if (zoomBefore_ < 0.0f)
                zoomBefore_ = before;
            return true;
        }
    }
    return OpenPanel(context, *group, *camera);
}

bool MachinePlan::OpenPanel(AutoplayContext& context, MachineGroup& group, MapDragController& camera) {
    const ty::Camera& view = *camera.mapCamera;
    ty::SceneObject* target = PressTarget(group);
    if (!target)
        return false;
    const ty::PressArea& area = *target->Get<ty::PressArea>();
    const Vec3 centre = target->GetTransform().PointToWorld(area.Center());
    const Vec3 menu =
        group.productionUpgradeMenu ? group.productionUpgradeMenu->GetTransform().Position() : centre;
    const Vec3 middle = 0.5f * (centre + menu);
    const Vec3 onScreen = view.WorldToScreen(centre);
    const Vec3 menuOnScreen = view.WorldToScreen(menu);
    if (onScreen.z <= 0.0f || !Inside(Vec2(onScreen), camera) || !Inside(Vec2(menuOnScreen), camera))
        return Frame(context, middle, camera);

    // The middle of the group first, then along it: a hazard in front keeps the presses on it.
    const float along = 0.25f * area.Size().z;
    for (const float offset : {0.0f, -along, along}) {
        const Vec3 world = target->GetTransform().PointToWorld(area.Center() + Vec3(0.0f, 0.0f, offset));
        const Vec3 point = view.WorldToScreen(world);
        const Vec2 at(point);
        if (point.z <= 0.0f || !Inside(at, camera) || !InterfaceFreeAt(at))
            continue;
        const float distance = glm::length(world - view.GetTransform().Position());
        if (SomethingInFront(view, at, distance))
            continue;
        return context.pointer.Tap(at);
    }
    blockedUntil_[size_t(target_)] = context.gameSeconds + blockedSeconds;
    target_ = -1;
    return false;
}

bool MachinePlan::Frame(AutoplayContext& context, const Vec3& world, MapDragController& camera) {
    const ty::Camera& view = *camera.mapCamera;
    if (++drags_ > mostDrags) {
        if (target_ >= 0)
            blockedUntil_[size_t(target_)] = context.gameSeconds + blockedSeconds;
        target_ = -1;
        drags_ = 0;
        return false;
    }
    Vec2 min, max;
    if (!SafeArea(camera, min, max))
        return false;
    const Vec3 point = view.WorldToScreen(world);
    const Vec3 aside = view.WorldToScreen(world + Vec3(0.0f, 0.0f, 1.0f));
    const float pointsPerMetre = std::abs(aside.x - point.x);
    const float metresPerPoint = camera.smoothSpeed * camera.dragSpeed * ty::Screen::PixelScale();
    if (point.z <= 0.0f || !(pointsPerMetre > 0.0f) || !(metresPerPoint > 0.0f))
        return false;
    // The camera moves with the finger, so the group moves against it on the screen.
    Vec2 finger = (Vec2(point) - Aim(min, max)) / (pointsPerMetre * metresPerPoint);
    const ty::Rect area = DragArea(camera);
    const Vec2 longest = kLongestDrag * (area.max - area.min);
    finger = glm::clamp(finger, -longest, longest);
    const Vec2 start = area.Center() - 0.5f * finger;
    const Vec2 across =
        glm::length(finger) > 0.0f ? Vec2(-finger.y, finger.x) / glm::length(finger) : Vec2(1, 0);
    for (const float step : {0.0f, 1.0f, -1.0f, 2.0f, -2.0f}) {
        const Vec2 from = start + across * (step * kStepAside);
        const Vec2 to = from + finger;
        if (!area.Contains(from) || !area.Contains(to) || !FreeMapPoint(view, from) || GroupBehind(from))
            continue;
        return context.pointer.Drag(from, to, kDragFrames, kDragHoldFrames);
    }
    return false;
}

bool MachinePlan::GroupBehind(Vec2 point) const {
    const ty::Camera* view =
        MapDragController::Instance ? MapDragController::Instance->mapCamera.Get() : nullptr;
    if (!view)
        return false;
    for (int i = 0; size_t(i) < kMostGroups; ++i) {
        MachineGroup* group = GroupAt(i);
        if (!group)
            break;
        ty::SceneObject* target = group->GetObject().IsActiveInTree() ? PressTarget(*group) : nullptr;
        if (!target)
            continue;
        const ty::Rect span =
            PressAreaSpan(target->GetTransform(), *target->Get<ty::PressArea>(),
                          [view](const Vec3& world) { return Vec2(view->WorldToScreen(world)); });
        if (WithinSpan(span, point, 0.0f))
            return true;
    }
    return false;
}

bool MachinePlan::PressOutside(AutoplayContext& context, const MapDragController& camera) {
    Vec2 min, max;
    if (!SafeArea(camera, min, max))
        return false;
    // High in the safe area: sky or course, away from the yard at floor level the plan looks at.
    for (const float down : {0.05f, 0.15f, 0.25f}) {
        for (const float across : {0.5f, 0.2f, 0.8f}) {
            const Vec2 at(min.x + across * (max.x - min.x), max.y - down * (max.y - min.y));
            if (FreeMapPoint(*camera.mapCamera, at) && !GroupBehind(at))
                return context.pointer.Tap(at);
        }
    }
    return false;
}

bool MachinePlan::PutCameraBack(AutoplayContext& context, MapDragController& camera) {
    if (zoomBefore_ >= 0.0f) {
        const float before = zoomBefore_;
        zoomBefore_ = -1.0f;
        zoomTaps_ = 0;
        if (SetZoom(context, camera, before))
            return true;
    }
    if (stoppedFollowing_) {
        stoppedFollowing_ = false;
        if (!camera.followRagdoll())
            return PressFollow(context, camera);
    }
    return false;
}

bool MachinePlan::SetZoom(AutoplayContext& context, MapDragController& camera, float value) {
    const ty::Slider* slider = camera.zoomSlider.Get();
    if (!slider || !slider->IsInteractable() || !slider->GetObject().IsActiveInTree())
        return false;
    const ty::UiRect* rect = slider->GetObject().Get<ty::UiRect>();
    if (!rect)
        return false;
    const ty::Rect track = rect->ScreenRect();
    const float share = std::clamp(value, 0.0f, 1.0f);
    Vec2 at = track.Center();
    switch (slider->direction) {
        case ty::SliderDirection::BottomToTop:
            at.y = track.min.y + share * (track.max.y - track.min.y);
            break;
        case ty::SliderDirection::TopToBottom:
            at.y = track.max.y - share * (track.max.y - track.min.y);
            break;
        case ty::SliderDirection::LeftToRight:
            at.x = track.min.x + share * (track.max.x - track.min.x);
            break;
        case ty::SliderDirection::RightToLeft:
            at.x = track.max.x - share * (track.max.x - track.min.x);
            break;
    }
    if (!TopmostAt(slider->GetObject(), at) || GroupBehind(at))
        return false;
    return context.pointer.Tap(at);
}

bool MachinePlan::PressFollow(AutoplayContext& context, MapDragController& camera) {
    const ty::SceneObject* label =
        camera.notFollowImage ? camera.notFollowImage.Get() : camera.followImage.Get();
    ty::Button* button = label ? label->FindInParents<ty::Button>() : nullptr;
    if (!button || GroupBehind(WidgetCentre(button->GetObject())))
        return false;
    return PressIfReady(context.pointer, button);
}

}  // namespace KestroGames::Autoplay

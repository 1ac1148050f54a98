#include "game/Autoplay/HazardPlan.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Autoplay/CourseTrail.h"
#include "game/Autoplay/MachineFronts.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/Course/CoursePlane.h"
#include "game/Course/CustomScrollRect.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/Course/ObstacleUI.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/MapDragController.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/SceneLoader.h"

namespace KestroGames::Autoplay {

namespace {

using Tumbleyard::Obstacle;
using Tumbleyard::ObstaclePlacement;
using Tumbleyard::ObstacleStore;
using Tumbleyard::ObstacleUI;
using ty::Rect;
using ty::Vec2;
using ty::Vec3;

// A drag of a hazard: frames to move the finger and to hold it still at the spot, both growing with the
// way, so the hazard (which follows the finger at a limited speed) has caught up before the finger lets go.
constexpr int kDragFrames = 20;
constexpr float kDragFramesPerMetre = 3.0f;
constexpr int kHoldFrames = 20;
constexpr float kHoldFramesPerMetre = 6.0f;
constexpr int kMostHoldFrames = 240;
// Strip drags: frames to move and still frames at the end, so the list does not coast on.
constexpr int kScrollFrames = 12;
constexpr int kScrollStillFrames = 8;
constexpr float kScrollShare = 0.7f;
constexpr float kCardMargin = 2.0f;
// A tap lands this far at most from the card's centre.
constexpr float kTapJitter = 10.0f;
// Points of a hazard tried for a grip: its origin, and the middles of its parts and points towards their
// corners (this share of the way out).
constexpr int kMostGrips = 24;
constexpr float kGripCornerShare = 0.6f;

bool InEditMode(const Obstacle& hazard) {
    if (hazard.selectedSprite)
        return hazard.selectedSprite->IsActive();
    return hazard.errorChecking;
}

Obstacle* HazardAt(const ty::Ref<ty::Transform>& t) {
    ty::Transform* transform = t.Get();
    return transform ? transform->GetObject().Get<Obstacle>() : nullptr;
}

Vec2 OnScreen(const Vec3& world) {
    return Vec2(ty::Camera::Main()->WorldToScreen(world));
}

}  // namespace

const CourseTrail* HazardPlan::Trail() const {
    return trail_.Get();
}

void HazardPlan::OnSceneOpened(int /*scene*/) {
    // The old course's hazards, trail and spots went with it; what was learnt of the kinds stays.
    step_ = Step::Choose;
    trail_ = nullptr;
    spotsFromRuns_ = -1;
    spots_.Build(nullptr, 0);
    for (int i = 0; i < recordCount_; ++i)
        records_[size_t(i)] = Record{};
    recordCount_ = 0;
    refusedSpots_.fill(RefusedSpot{});
    pending_ = nullptr;
    drop_ = Drop{};
    unblockedAtRuns_ = -1;
    heldCount_ = 0;
    nextHeldPlace_ = 0;
    lowestSeen_ = 0.0f;
    seenAny_ = false;
}

bool HazardPlan::OnCourse() const {
    const ObstaclePlacement* placement = ObstaclePlacement::Instance.Get();
    const ObstacleStore* store = ObstacleStore::Instance.Get();
    const Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!placement || !store || !ragdoll || !ragdoll->hips || !Player::Instance ||
        !MapDragController::Instance || !ty::Camera::Main())
        return false;
    // The loading overlay covers the course and takes its presses; the shop covers it too.
    if (SceneLoader::Instance && !SceneLoader::Instance->IsRevealed())
        return false;
    return !placement->shopOpen && !placement->isDraggingObstacle;
}

void HazardPlan::EnsureTrail() {
    if (trail_)
        return;
    ty::SceneObject& watcher = ty::SceneObject::Create("Autoplay trail");
    trail_ = &watcher.Add<CourseTrail>();
}

bool HazardPlan::TryAct(AutoplayContext& context) {
    if (!OnCourse())
        return false;
    EnsureTrail();
    if (trail_->RunsEnded() != spotsFromRuns_) {
        // The newest runs first; the spots seen before stay where these left none (runs held on the way by
        // a hazard say nothing of the way below it).
        fresh_.Build(*trail_);
        fresh_.Keep(spots_);
        spots_ = fresh_;
        spotsFromRuns_ = trail_->RunsEnded();
        if (trail_->FinishedRuns() > 0) {
            const TrailRun& newest = trail_->Finished(0);
            for (int i = 0; i < newest.count; ++i) {
                lowestSeen_ =
                    seenAny_ ? std::min(lowestSeen_, newest.points[size_t(i)].y) : newest.points[0].y;
                seenAny_ = true;
            }
        }
    }
    const double now = context.gameSeconds;
    launches_ = Ragdoll::Instance->launches;
    Track(now, launches_);
    if (step_ == Step::CheckDrop)
        CheckDrop(now, launches_);
    else if (step_ == Step::CheckPurchase && Waiting())
        ++counts_.bought;
    step_ = Step::Choose;

    if (spots_.Count() == 0)
        return camera_.FollowFigure(context);
    if (Obstacle* blocker = Blocking()) {
        if (pending_.Get() != blocker) {
            heldPlaces_[size_t(nextHeldPlace_)] = blocker->GetPosition();
            heldKinds_[size_t(nextHeldPlace_)] = blocker->id;
            nextHeldPlace_ = (nextHeldPlace_ + 1) % kHeldPlaces;
            heldCount_ = std::min(heldCount_ + 1, kHeldPlaces);
            unblockedAtRuns_ = trail_->RunsEnded();
            ++counts_.unblocked;
            ty::Log::Info("Autoplay: the figure came to rest at one place for {} runs; moving hazard kind {}",
                          kBlockedRuns, blocker->id);
        }
        pending_ = blocker;
        if (Place(context, *blocker))
            return true;
    }
    Obstacle* hazard = pending_.Get();
    if (!hazard || hazard == Blocking())
        hazard = Waiting();
    if (hazard)
        return Place(context, *hazard);
    if (Buy(context))
        return true;
    if (Obstacle* idle = Idle(now, launches_); idle && Place(context, *idle))
        return true;
    return camera_.FollowFigure(context);
}

// ---- what it remembers of the hazards ----

HazardPlan::Record* HazardPlan::RecordOf(const Obstacle& hazard, double now, int launches) {
    for (int i = 0; i < recordCount_; ++i) {
        Record& r = records_[size_t(i)];
        if (r.seen == &hazard && r.hazard.Get() == &hazard)
            return &r;
    }
    if (recordCount_ >= kMostHazards)
        return nullptr;
    Record& r = records_[size_t(recordCount_++)];
    r = Record{};
    r.hazard = const_cast<Obstacle*>(&hazard);
    r.seen = &hazard;
    r.kind = hazard.id;
    r.since = now;
    r.launchesSince = launches;
    r.lastAction = hazard.LastActionTime();
    r.placedOnce = !InEditMode(hazard);
    return &r;
}

void HazardPlan::Track(double now, int launches) {
    // Hazards that are gone: one that went by itself tells that its kind does not last.
    for (int i = 0; i < recordCount_;) {
        Record& r = records_[size_t(i)];
        if (r.hazard) {
            ++i;
            continue;
        }
        if (r.kind >= 0 && r.kind < kKindIds && !spentKinds_[size_t(r.kind)]) {
            spentKinds_[size_t(r.kind)] = true;
            ty::Log::Info("Autoplay: hazard kind {} went away by itself; it is not bought again", r.kind);
        }
        r = records_[size_t(recordCount_ - 1)];
        records_[size_t(--recordCount_)] = Record{};
    }
    for (const ty::Ref<ty::Transform>& t : ObstaclePlacement::Instance->spawnedObstacles) {
        const Obstacle* hazard = HazardAt(t);
        Record* r = hazard ? RecordOf(*hazard, now, launches) : nullptr;
        if (!r)
            continue;
        // Standing on the course out of edit mode and not on its way to a first spot: it has been set down.
        if (!InEditMode(*hazard) && hazard != pending_.Get())
            r->placedOnce = true;
        const float action = hazard->LastActionTime();
        if (action != r->lastAction) {
            r->lastAction = action;
            r->lastActionSeen = now;
            r->launchesAtAction = launches;
        }
    }
}

Obstacle* HazardPlan::Waiting() const {
    const ObstaclePlacement* placement = ObstaclePlacement::Instance.Get();
    if (!placement || placement->isDraggingObstacle)
        return nullptr;
    for (const ty::Ref<ty::Transform>& t : placement->spawnedObstacles) {
        Obstacle* hazard = HazardAt(t);
        if (hazard && InEditMode(*hazard))
            return hazard;
    }
    return nullptr;
}

Obstacle* HazardPlan::Idle(double now, int launches) const {
    Obstacle* idlest = nullptr;
    double idlestSince = 0.0;
    for (int i = 0; i < recordCount_; ++i) {
        const Record& r = records_[size_t(i)];
        Obstacle* hazard = r.hazard.Get();
        if (!hazard || InEditMode(*hazard) || hazard == pending_.Get())
            continue;
        // One that covers a machine group goes first: taps on the group would grab it.
        const bool coversAMachine = InFrontOfAMachine(hazard->GetPosition(), 0.0f);
        const double active = coversAMachine ? -1.0e9 : std::max(r.since, r.lastActionSeen);
        const int launchesQuiet = launches - std::max(r.launchesSince, r.launchesAtAction);
        if (!coversAMachine && now - active < kIdleSeconds && launchesQuiet < kIdleLaunches)
            continue;
        if (!idlest || active < idlestSince) {
            idlest = hazard;
            idlestSince = active;
        }
    }
    return idlest;
}

Obstacle* HazardPlan::Blocking() const {
    const CourseTrail* trail = trail_.Get();
    if (!trail || !seenAny_ || trail->FinishedRuns() < kBlockedRuns ||
        trail->RunsEnded() < unblockedAtRuns_ + kBlockedRuns)
        return nullptr;
    const TrailRun& newest = trail->Finished(0);
    if (newest.count == 0)
        return nullptr;
    const Vec3 rest = newest.points[size_t(newest.count - 1)];
    if (rest.y < lowestSeen_ + kHeldHeight)
        return nullptr;
    for (int i = 1; i < kBlockedRuns; ++i) {
        const TrailRun& run = trail->Finished(i);
        if (run.count == 0 || glm::distance(run.points[size_t(run.count - 1)], rest) > kHeldSpread)
            return nullptr;
    }
    Obstacle* blocker = nullptr;
    float nearest = kBlockingRadius;
    for (const ty::Ref<ty::Transform>& t : ObstaclePlacement::Instance->spawnedObstacles) {
        Obstacle* hazard = HazardAt(t);
        if (!hazard || InEditMode(*hazard))
            continue;
        const float distance = glm::distance(hazard->GetPosition(), Vec3(0.0f, rest.y, rest.z));
        if (distance <= nearest) {
            blocker = hazard;
            nearest = distance;
        }
    }
    return blocker;
}

void HazardPlan::KeepFree(const Vec3& place, int untilLaunches) {
    refusedSpots_[size_t(nextRefusedSpot_)] = {place, untilLaunches};
    nextRefusedSpot_ = (nextRefusedSpot_ + 1) % kRefusedSpots;
}

// ---- spots ----

bool HazardPlan::Held(const Vec3& spot, int kind) const {
    for (int i = 0; i < heldCount_; ++i) {
        if (heldKinds_[size_t(i)] == kind && glm::distance(heldPlaces_[size_t(i)], spot) < kFreeRadius)
            return true;
    }
    return false;
}

bool HazardPlan::Refused(const Vec3& spot) const {
    for (const RefusedSpot& r : refusedSpots_) {
        if (r.untilLaunches >= launches_ && glm::distance(r.position, spot) < kFreeRadius)
            return true;
    }
    return false;
}

int HazardPlan::FreeSpot(const Obstacle* moving, int skip, int kind) const {
    const ObstaclePlacement* placement = ObstaclePlacement::Instance.Get();
    if (!placement)
        return -1;
    for (int i = 0; i < spots_.Count(); ++i) {
        const Vec3& spot = spots_[i];
        if (Refused(spot) || Held(spot, kind) || InFrontOfAMachine(spot, kMachineMargin))
            continue;
        if (moving && glm::distance(moving->GetPosition(), spot) < kFreeRadius)
            continue;
        bool taken = false;
        for (const ty::Ref<ty::Transform>& t : placement->spawnedObstacles) {
            const ty::Transform* transform = t.Get();
            if (transform && &transform->GetObject() != (moving ? &moving->GetObject() : nullptr) &&
                glm::distance(transform->Position(), spot) < kFreeRadius) {
                taken = true;
                break;
            }
        }
        if (taken)
            continue;
        if (skip-- > 0)
            continue;
        return i;
    }
    return -1;
}

// ---- buying ----

bool HazardPlan::Buy(AutoplayContext& context) {
    ObstacleStore& store = *ObstacleStore::Instance;
    ObstacleUI* cheapest = nullptr;
    ObstacleUI* cheapestSpent = nullptr;
    for (const ty::Ref<ObstacleUI>& ref : store.obstacleUIs) {
        ObstacleUI* offer = ref.Get();
        if (!offer || !offer->buyButton || !offer->obstacleSettings ||
            !offer->obstacleSettings->obstaclePrefab)
            continue;
        const int kind = offer->obstacleSettings->obstaclePrefab->id;
        ObstacleUI*& best =
            kind >= 0 && kind < kKindIds && spentKinds_[size_t(kind)] ? cheapestSpent : cheapest;
        if (!best || offer->currentPrice < best->currentPrice)
            best = offer;
    }
    const float money = float(Player::Instance->money);
    // A kind that went by itself is passed over, unless it is all the wallet can pay: a new course opens
    // with little money, and one hazard that earns beats none.
    if ((!cheapest || cheapest->currentPrice > money) && cheapestSpent &&
        cheapestSpent->currentPrice <= money)
        cheapest = cheapestSpent;
    if (!cheapest || cheapest->currentPrice > money)
        return false;
    // Nowhere to put it: keep the money.
    if (FreeSpot(nullptr, 0, cheapest->obstacleSettings->obstaclePrefab->id) < 0 || !store.customScrollRect)
        return false;
    const ty::UiRect* stripRect = store.customScrollRect->Get<ty::UiRect>();
    const ty::UiRect* cardRect = cheapest->Get<ty::UiRect>();
    if (!stripRect || !cardRect)
        return false;
    const Rect strip = stripRect->ScreenRect();
    const Rect card = cardRect->ScreenRect();
    if (card.min.x < strip.min.x + kCardMargin || card.max.x > strip.max.x - kCardMargin)
        return ScrollStrip(context, strip, card);
    const Vec2 tap = card.Center() + Vec2(context.random.Range(-kTapJitter, kTapJitter),
                                          context.random.Range(-kTapJitter, kTapJitter));
    const ty::Button& button = *cheapest->buyButton;
    if (!button.CanAct() || !CameraMoves::WidgetUnder(tap, button.GetObject()))
        return false;
    if (!context.pointer.Tap(tap))
        return false;
    step_ = Step::CheckPurchase;
    return true;
}

bool HazardPlan::ScrollStrip(AutoplayContext& context, const Rect& strip, const Rect& card) {
    // The list follows the finger: a card right of the middle comes in with a drag to the left.
    const float most = kScrollShare * strip.Width();
    const float along = std::clamp(strip.Center().x - card.Center().x, -most, most);
    const Vec2 from(strip.Center().x - 0.5f * along, strip.Center().y);
    return context.pointer.Drag(from, from + Vec2(along, 0.0f), kScrollFrames, kScrollStillFrames);
}

// ---- placing and moving ----

bool HazardPlan::FindGrip(Obstacle& hazard, Vec2& screen, Vec3& onPlane) {
    const ty::Camera* camera = ty::Camera::Main();
    Rect area;
    if (!camera || !camera_.WorkArea(area))
        return false;
    std::array<Vec3, kMostGrips> grips{};
    int count = 0;
    grips[size_t(count++)] = hazard.GetPosition();
    // Each part's middle, then points towards its corners, for when the figure lies over the middle.
    auto addPart = [&grips, &count](const ty::Collider* collider) {
        if (!collider || !collider->IsActiveAndEnabled())
            return;
        const ty::Bounds bounds = collider->WorldBounds();
        const Vec3 middle = bounds.Center();
        const Vec3 half = kGripCornerShare * 0.5f * bounds.Size();
        const Vec3 corners[] = {middle, middle + Vec3(0.0f, half.y, half.z),
                                middle + Vec3(0.0f, -half.y, half.z), middle + Vec3(0.0f, half.y, -half.z),
                                middle + Vec3(0.0f, -half.y, -half.z)};
        for (const Vec3& c : corners) {
            if (count < kMostGrips)
                grips[size_t(count++)] = c;
        }
    };
    if (hazard.childCollider)
        addPart(hazard.childCollider->Get<ty::Collider>());
    for (const ty::Ref<ty::Collider>& ref : hazard.colliders)
        addPart(ref.Get());
    for (int i = 0; i < count; ++i) {
        const Vec3 s = camera->WorldToScreen(grips[size_t(i)]);
        if (s.z <= 0.0f || !area.Contains(Vec2(s)))
            continue;
        if (camera_.Look().Under(Vec2(s)).hazard != &hazard)
            continue;
        if (!Tumbleyard::ScreenPointOnCoursePlane(*camera, Vec2(s), onPlane))
            continue;
        screen = Vec2(s);
        return true;
    }
    return false;
}

bool HazardPlan::Place(AutoplayContext& context, Obstacle& hazard) {
    Record* record = RecordOf(hazard, context.gameSeconds, launches_);
    const int refusals = record ? record->refusals : 0;
    const int further = (refusals / kRefusalsBeforeFurtherDown) * kRefusalsBeforeFurtherDown;
    int spot = FreeSpot(&hazard, further, hazard.id);
    if (spot < 0 && further > 0)
        spot = FreeSpot(&hazard, 0, hazard.id);
    if (spot < 0) {
        // No free spot for it: one still waiting is set down where it waits, so the course can go on.
        pending_ = nullptr;
        return InEditMode(hazard) && SetDown(context, hazard);
    }
    const Vec3 from = hazard.GetPosition();
    const Vec3 target = spots_[spot];
    Vec2 grip(0.0f);
    Vec3 gripOnPlane = from;
    const bool gripped = FindGrip(hazard, grip, gripOnPlane);
    // The finger lets go where the grip must end for the hazard's origin to stand on the spot.
    const Vec3 release = target + (gripOnPlane - from);
    const Vec3 view[2] = {gripped ? gripOnPlane : from, release};
    if (!camera_.Shows(view, 2))
        return camera_.BringIntoView(context, view, 2);
    if (!gripped)
        return false;  // something stands in front of it this turn
    const float way = glm::distance(from, target);
    const int move = kDragFrames + int(way * kDragFramesPerMetre);
    const int hold = std::min(kMostHoldFrames, kHoldFrames + int(way * kHoldFramesPerMetre));
    if (!context.pointer.Drag(grip, OnScreen(release), move, hold))
        return false;
    drop_.hazard = &hazard;
    drop_.target = target;
    drop_.move = record && record->placedOnce;
    pending_ = &hazard;
    step_ = Step::CheckDrop;
    return true;
}

bool HazardPlan::SetDown(AutoplayContext& context, Obstacle& hazard) {
    Vec2 grip(0.0f);
    Vec3 onPlane(0.0f);
    const Vec3 at = hazard.GetPosition();
    if (!camera_.Shows(&at, 1))
        return camera_.BringIntoView(context, &at, 1);
    if (!FindGrip(hazard, grip, onPlane) || !context.pointer.Drag(grip, grip, 1, 2))
        return false;
    ++counts_.leftWhereTheyWere;
    return true;
}

void HazardPlan::CheckDrop(double now, int launches) {
    Obstacle* hazard = drop_.hazard.Get();
    const Drop drop = drop_;
    drop_ = Drop{};
    if (!hazard) {
        pending_ = nullptr;
        return;
    }
    Record* record = RecordOf(*hazard, now, launches);
    if (glm::distance(hazard->GetPosition(), drop.target) <= kPlacedTolerance && !InEditMode(*hazard)) {
        ++(drop.move ? counts_.moved : counts_.placed);
        pending_ = nullptr;
        if (record) {
            record->placedOnce = true;
            record->since = now;
            record->launchesSince = launches;
            record->refusals = 0;
        }
        return;
    }
    // Refused (or never picked up): that spot rests a while, the next one is tried at the next turn.
    ++counts_.refused;
    KeepFree(drop.target, launches + kRefusedSpotLaunches);
    if (!record)
        return;
    if (++record->refusals >= kRefusalsOfOneHazard) {
        // It stays where it went back to; it is tried again once it counts as idle.
        ty::Log::Info("Autoplay: hazard kind {} was refused {} times; left where it stands", record->kind,
                      record->refusals);
        pending_ = nullptr;
        record->refusals = 0;
        record->since = now;
        record->launchesSince = launches;
    }
}

}  // namespace KestroGames::Autoplay

// HazardPlan: the autoplay's hazards. On a course it watches the figure's way down (CourseTrail), reads
// places along it (PlacementSpots) and, in this order of wants:
// - places the hazard that waits at the spawn spot (or one whose placement was refused) on the first free
//   spot down the way: it brings hazard and spot into view (CameraMoves), presses the hazard where a press
//   reaches it, drags it there, holds while it catches up and lets go;
// - buys the cheapest offer when the wallet pays for it and a spot is free, scrolling the store strip
//   until the offer's card shows;
// - moves a placed hazard that has not acted on the figure for kIdleLaunches launches or kIdleSeconds of
//   game time to a free spot;
// - before all of that, when the last kBlockedRuns runs all came to rest at one place well above the lowest
//   the figure has been (held on the platform or on a ramp), moves the hazard nearest that place, which
//   holds it there, and puts no hazard of that kind there again;
// - and when none of that is wanted, taps the follow button so the camera follows the figure again.
//
// A refused placement (the hazard shakes and goes back) marks the spot for a few launches and the next
// free spot is tried at the next turn; every few refusals of one hazard it looks further down, and after
// kRefusalsOfOneHazard it leaves the hazard where it went back to until it counts as idle. A kind whose
// hazard went away by itself (a bomb that went off) is not bought again.
//
// Everything it remembers is in fixed arrays; a turn that only looks allocates nothing.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/Autoplay/AutoplayPlan.h"
#include "game/Autoplay/CameraMoves.h"
#include "game/Autoplay/PlacementSpots.h"

namespace KestroGames::Tumbleyard {
class Obstacle;
}

namespace KestroGames::Autoplay {

class CourseTrail;

class HazardPlan : public AutoplayPlan {
  public:
    static constexpr float kIdleSeconds = 60.0f;
    static constexpr int kIdleLaunches = 5;
    // A spot with a hazard this near is taken.
    static constexpr float kFreeRadius = 1.5f;
    // How far from a machine group's front a hazard is kept (about a hazard's half size), so taps on the
    // group reach it.
    static constexpr float kMachineMargin = 0.8f;
    // A hazard let go this near its spot was placed; further off, the placement was refused.
    static constexpr float kPlacedTolerance = 0.6f;
    static constexpr int kRefusalsOfOneHazard = 6;
    // Every this many refusals of one hazard, that many more free spots are passed over.
    static constexpr int kRefusalsBeforeFurtherDown = 3;
    // A refused spot is passed over for this many launches.
    static constexpr int kRefusedSpotLaunches = 3;
    static constexpr int kMostHazards = 128;
    static constexpr int kRefusedSpots = 16;
    static constexpr int kKindIds = 64;
    // Runs in a row that ended within kHeldSpread of each other, kHeldHeight or more above the lowest the
    // hips have been on the course: a hazard holds the figure there. The nearest within kBlockingRadius
    // of where they ended is moved, and no hazard of its kind goes near its place again while the plan
    // plays this course (the last kHeldPlaces such places).
    static constexpr int kBlockedRuns = 2;
    static constexpr float kHeldSpread = 1.5f;
    static constexpr float kHeldHeight = 2.0f;
    static constexpr float kBlockingRadius = 3.0f;
    static constexpr int kHeldPlaces = 32;

    struct Counts {
        int bought = 0;
        int placed = 0;
        int moved = 0;
        int refused = 0;
        int leftWhereTheyWere = 0;
        int unblocked = 0;
    };

    const char* Name() const override { return "hazards"; }
    void OnSceneOpened(int scene) override;
    bool TryAct(AutoplayContext& context) override;

    const Counts& Done() const { return counts_; }
    const PlacementSpots& Spots() const { return spots_; }
    const CourseTrail* Trail() const;
    // The first free spot for a new hazard, or -1 (what the next purchase would be placed on).
    int FirstFreeSpot() const { return FreeSpot(nullptr, 0, -1); }

  private:
    enum class Step : uint8_t { Choose, CheckPurchase, CheckDrop };

    // What the plan remembers of each hazard on the course.
    struct Record {
        ty::Ref<Tumbleyard::Obstacle> hazard;
        const Tumbleyard::Obstacle* seen = nullptr;
        int kind = 0;
        // When it was last set down on a spot (or first seen), and the launches then.
        double since = 0.0;
        int launchesSince = 0;
        // The last action time it showed, and the launches when it changed.
        float lastAction = 0.0f;
        double lastActionSeen = -1.0;
        int launchesAtAction = 0;
        int refusals = 0;
        // It has stood on the course out of edit mode: a drag of it is a move, not a placement.
        bool placedOnce = false;
    };
    struct RefusedSpot {
        ty::Vec3 position{0.0f};
        int untilLaunches = -1;
    };
    struct Drop {
        ty::Ref<Tumbleyard::Obstacle> hazard;
        ty::Vec3 target{0.0f};
        bool move = false;
    };

    bool OnCourse() const;
    void EnsureTrail();
    void Track(double now, int launches);
    Record* RecordOf(const Tumbleyard::Obstacle& hazard, double now, int launches);
    void CheckDrop(double now, int launches);
    Tumbleyard::Obstacle* Waiting() const;
    Tumbleyard::Obstacle* Idle(double now, int launches) const;
    Tumbleyard::Obstacle* Blocking() const;
    void KeepFree(const ty::Vec3& place, int launches);
    bool Held(const ty::Vec3& spot, int kind) const;
    bool Buy(AutoplayContext& context);
    bool ScrollStrip(AutoplayContext& context, const ty::Rect& strip, const ty::Rect& card);
    bool Place(AutoplayContext& context, Tumbleyard::Obstacle& hazard);
    bool SetDown(AutoplayContext& context, Tumbleyard::Obstacle& hazard);
    // A screen point where a press picks the hazard up, and the course-plane point under it.
    bool FindGrip(Tumbleyard::Obstacle& hazard, ty::Vec2& screen, ty::Vec3& onPlane);
    // The first free spot down the way for a hazard of kind `kind`, passing over `skip` free ones; `moving`
    // is not counted as taking a spot, but the spot it stands on is not offered to it.
    int FreeSpot(const Tumbleyard::Obstacle* moving, int skip, int kind) const;
    bool Refused(const ty::Vec3& spot) const;

    Step step_ = Step::Choose;
    ty::Ref<CourseTrail> trail_;
    int spotsFromRuns_ = -1;
    // The trail's run count when a hazard in the launch's way was last moved.
    int unblockedAtRuns_ = -1;
    // The lowest the hips have been on this course (the floor, once a run reached it).
    float lowestSeen_ = 0.0f;
    bool seenAny_ = false;
    PlacementSpots spots_;
    PlacementSpots fresh_;
    CameraMoves camera_;
    std::array<Record, kMostHazards> records_{};
    int recordCount_ = 0;
    std::array<RefusedSpot, kRefusedSpots> refusedSpots_{};
    int nextRefusedSpot_ = 0;
    std::array<ty::Vec3, kHeldPlaces> heldPlaces_{};
    std::array<int, kHeldPlaces> heldKinds_{};
    int heldCount_ = 0;
    int nextHeldPlace_ = 0;
    int launches_ = 0;
    std::array<bool, kKindIds> spentKinds_{};
    ty::Ref<Tumbleyard::Obstacle> pending_;
    Drop drop_;
    Counts counts_;
};

}  // namespace KestroGames::Autoplay

// Spots along the figure's way are read off the trail as a player reads the course: they start where the
// figure left the start, step down its way at a fixed spacing a little above the hips, prefer the newest run
// and keep to the top of the course when there are more than the list holds. The trail keeps whole runs
// only, newest first.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/Autoplay/CourseTrail.h"
#include "game/Autoplay/PlacementSpots.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::Autoplay::CourseTrail;
using KestroGames::Autoplay::PlacementSpots;
using KestroGames::Autoplay::TrailRun;
using ty::Vec3;

// A figure standing at the start for `still` samples, then sliding down a straight slope (drop per metre
// along +z) in steps of `step` metres.
TrailRun Slide(Vec3 start, int still, int moving, float step, float dropPerMetre = 0.5f) {
    TrailRun run;
    for (int i = 0; i < still; ++i)
        run.Add(start);
    for (int i = 1; i <= moving; ++i)
        run.Add(start + Vec3(0.0f, -dropPerMetre * step * float(i), step * float(i)));
    return run;
}

std::vector<Vec3> Build(const std::vector<const TrailRun*>& runs) {
    PlacementSpots spots;
    spots.Build(runs.data(), int(runs.size()));
    std::vector<Vec3> out;
    for (int i = 0; i < spots.Count(); ++i)
        out.push_back(spots[i]);
    return out;
}

TEST(PlacementSpotsTest, StartWhereTheFigureLeftTheStartAndStepDownItsWay) {
    const Vec3 start(0.0f, 15.0f, -5.5f);
    const TrailRun run = Slide(start, 6, 40, 0.5f);
    const std::vector<Vec3> spots = Build({&run});
    ASSERT_GE(spots.size(), 5u);
    // The first sample at least 2.5 m away and 1.5 m lower: 0.5 m steps dropping 0.25 m each, so the
    // sixth one moving (3 m along, 1.5 m down).
    const Vec3 departure = start + Vec3(0.0f, -1.5f, 3.0f);
    EXPECT_NEAR(spots[0].y, departure.y + PlacementSpots::kLift, 1e-4f);
    EXPECT_NEAR(spots[0].z, departure.z, 1e-4f);
    for (size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(spots[i].x, 0.0f) << "on the course plane";
        if (i > 0) {
            EXPECT_LT(spots[i].y, spots[i - 1].y) << "each spot lower down the way than the one before";
            EXPECT_GE(glm::distance(spots[i], spots[i - 1]), PlacementSpots::kSpacing - 1e-4f);
        }
    }
}

TEST(PlacementSpotsTest, RunsThatNeverLeaveTheStartOrAreEmptyGiveNoSpots) {
    struct Case {
        const char* name;
        TrailRun run;
    };
    const Vec3 start(0.0f, 15.0f, -5.5f);
    const Case cases[] = {
        {"empty", TrailRun{}},
        {"lying at the start", Slide(start, 30, 0, 0.0f)},
        {"pushed along the platform without dropping", Slide(start, 2, 20, 0.5f, 0.0f)},
        {"dropping less than the departure drop", Slide(start, 2, 20, 0.5f, 0.1f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Build({&c.run}).empty()) << c.name;
}

TEST(PlacementSpotsTest, TheNewestRunComesFirstAndAnOlderOneFillsOnlyWhereItLeftNone) {
    const Vec3 start(0.0f, 15.0f, -5.5f);
    // The newest run stops on a ledge 6 m down the way; an older one went on further, and a shifted copy
    // of the newest adds nothing where it runs within the merge distance.
    const TrailRun newest = Slide(start, 2, 12, 0.5f);
    const TrailRun older = Slide(start, 2, 40, 0.5f);
    const std::vector<Vec3> newestOnly = Build({&newest});
    const std::vector<Vec3> both = Build({&newest, &older});
    ASSERT_FALSE(newestOnly.empty());
    ASSERT_GT(both.size(), newestOnly.size()) << "the older run reaches further down";
    for (size_t i = 0; i < newestOnly.size(); ++i)
        EXPECT_EQ(both[i], newestOnly[i]) << "where both ran, the newest run's spots are kept";
    for (size_t i = 0; i < both.size(); ++i) {
        for (size_t j = i + 1; j < both.size(); ++j)
            EXPECT_GE(glm::distance(both[i], both[j]), PlacementSpots::kMergeDistance) << i << " and " << j;
    }
}

TEST(PlacementSpotsTest, AFullListKeepsTheTopOfTheCourse) {
    // The newest run alone gives more spots than the list holds; an older run far from it adds its own
    // early spots (it ran 20 m higher), which push the newest run's lowest ones out rather than being dropped
    // themselves.
    const TrailRun newest = Slide(Vec3(0.0f, 40.0f, 0.0f), 2, TrailRun::kSamplesPerRun - 2, 1.0f, 0.3f);
    const TrailRun beside = Slide(Vec3(0.0f, 60.0f, 0.0f), 2, 20, 1.0f, 0.3f);
    const std::vector<Vec3> alone = Build({&newest});
    const std::vector<Vec3> both = Build({&newest, &beside});
    ASSERT_EQ(int(alone.size()), PlacementSpots::kMostSpots);
    ASSERT_EQ(int(both.size()), PlacementSpots::kMostSpots);
    int fromBeside = 0;
    for (const Vec3& s : both)
        fromBeside += s.y > 41.0f ? 1 : 0;
    EXPECT_GT(fromBeside, 0) << "the older run's top spots were kept";
    float lowestAlone = alone.front().y, lowestBoth = both.front().y;
    for (const Vec3& s : alone)
        lowestAlone = std::min(lowestAlone, s.y);
    for (const Vec3& s : both)
        lowestBoth = std::min(lowestBoth, s.y);
    EXPECT_GT(lowestBoth, lowestAlone) << "the lowest spots made room";
}

class CourseTrailTest : public ty::testing::EngineTest {};

TEST_F(CourseTrailTest, KeepsTheLastWholeRunsNewestFirstAndDropsShortOnes) {
    CourseTrail& trail = ty::SceneObject::Create("Trail").Add<CourseTrail>();
    RunFrames(1);
    auto run = [&trail](float marker, int samples) {
        for (int i = 0; i < samples; ++i)
            trail.Record(Vec3(0.0f, marker, float(i)));
        trail.EndRun();
    };
    run(1.0f, 10);
    run(2.0f, CourseTrail::kLeastSamples - 1);  // a reset at once: not a run
    for (int r = 3; r <= 3 + CourseTrail::kRuns; ++r)
        run(float(r), 10);
    EXPECT_EQ(trail.RunsEnded(), 1 + CourseTrail::kRuns + 1);
    ASSERT_EQ(trail.FinishedRuns(), CourseTrail::kRuns);
    for (int i = 0; i < CourseTrail::kRuns; ++i) {
        const TrailRun& kept = trail.Finished(i);
        EXPECT_EQ(kept.count, 10);
        EXPECT_EQ(kept.points[0].y, float(3 + CourseTrail::kRuns - i)) << "newest first";
    }
    EXPECT_EQ(trail.Current().count, 0);
}

TEST_F(CourseTrailTest, ARunLongerThanTheTrailKeepsItsBeginning) {
    CourseTrail& trail = ty::SceneObject::Create("Trail").Add<CourseTrail>();
    RunFrames(1);
    for (int i = 0; i < TrailRun::kSamplesPerRun + 20; ++i)
        trail.Record(Vec3(0.0f, -float(i), 0.0f));
    trail.EndRun();
    const TrailRun& kept = trail.Finished(0);
    ASSERT_EQ(kept.count, TrailRun::kSamplesPerRun);
    EXPECT_EQ(kept.points[0].y, 0.0f);
    EXPECT_EQ(kept.points[size_t(TrailRun::kSamplesPerRun - 1)].y, -float(TrailRun::kSamplesPerRun - 1));
}

}  // namespace

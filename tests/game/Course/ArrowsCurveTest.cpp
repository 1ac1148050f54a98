// The arrow track and the crushing machine: an impulse towards the waypoint after the one nearest the hips.
#include "game/Course/ArrowsCurve.h"

#include <string>

#include "game/Course/CrushMachine.h"
#include "game/Course/ObstacleCatalogue.h"
#include "game/Course/ObstacleTemplates.h"
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

using KestroGames::Tumbleyard::ArrowsCurve;
using KestroGames::Tumbleyard::CrushMachine;

// Each test puts a limb in the trigger and the hips somewhere along the waypoints, then runs
// physics steps and compares velocities and the waypoint index with values worked out by hand. The
// hips choose the waypoint, while limb and hips both receive the impulse.
class ArrowsCurveTest : public ObstacleTest {
  protected:
    // A big trigger with a limb in it and three waypoints: along +z, then straight up; an ArrowsCurve or,
    // with `crusher`, a CrushMachine. The hips stand at `hipsAt`.
    ArrowsCurve& Track(bool crusher, Vec3 hipsAt, float waypointDistance, float yHitForce) {
        MakeCoinPool();
        MakeFigure(Vec3(0, 0, 0), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        // The hips are moved away from the limb, which stays at the origin inside the trigger. The
        // choice of waypoint can therefore only come from where the hips are.
        hips->GetTransform().SetPosition(hipsAt);
        auto configure = [&](ArrowsCurve& curve) {
            curve.hitForce = 2.0f;
            curve.waypointDistance = waypointDistance;
            curve.yHitForce = yHitForce;
            for (const Vec3& at : kWaypoints) {
                ty::SceneObject& marker = ty::SceneObject::Create("waypoint", &curve.GetTransform());
                marker.GetTransform().SetPosition(at);
                curve.waypoints.emplace_back(&marker.GetTransform());
            }
        };
        // Both kinds come back as the base type and share one configuration, so every case can run
        // unchanged on either.
        if (crusher)
            return MakeHazard<CrushMachine>(Vec3(0.0f), Vec3(4.0f), true, "crusher", configure);
        return MakeHazard<ArrowsCurve>(Vec3(0.0f), Vec3(4.0f), true, "track", configure);
    }
    static constexpr Vec3 kWaypoints[] = {Vec3(0, 0, 0), Vec3(0, 0, 2), Vec3(0, 4, 2)};
};

TEST_F(ArrowsCurveTest, PushesTowardsTheWaypointAfterTheNearestOne) {
    struct Case {
        const char* name;
        Vec3 hips;
        float waypointDistance;
        float yHitForce;
        Vec3 towards;  // zero: no push
        int index;     // currentWaypointIndex afterwards
    };
    // The tie at z = 1 is 1 m from both of the first two waypoints, and the earlier one wins, so
    // the push goes to index 1. The index moves on when the target lies within waypointDistance:
    // from z = 0.2 the second waypoint is 1.8 m away, so a distance of 1 leaves the index at 1 and
    // a distance of 20 advances it to 2. Reaching the last waypoint wraps the index to 0, but
    // being nearest to the last leaves it at 3, one past the end, with no push.
    const Case cases[] = {
        {"nearest the first: on to the second", Vec3(0, 0, 0.2f), 1.0f, 1.0f, Vec3(0, 0, 2), 1},
        {"midway between the first two: the one after the earlier", Vec3(0, 0, 1), 1.0f, 1.0f, Vec3(0, 0, 2),
         1},
        {"nearest the second: on to the last", Vec3(0, 0.5f, 2.2f), 1.0f, 1.0f, Vec3(0, 4, 2), 2},
        {"the vertical part is scaled", Vec3(0, 0.5f, 2.2f), 1.0f, 0.25f, Vec3(0, 4, 2), 2},
        {"nearest the last: let go", Vec3(0, 3.8f, 2), 1.0f, 1.0f, Vec3(0.0f), 3},
        {"the next one reached: its index moves on", Vec3(0, 0, 0.2f), 20.0f, 1.0f, Vec3(0, 0, 2), 2},
        {"the last one reached: the index wraps", Vec3(0, 0.5f, 2.2f), 20.0f, 1.0f, Vec3(0, 4, 2), 0},
    };
    for (bool crusher : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(crusher ? "crushing machine: " : "arrow track: ") + c.name);
            // Every case gets a fresh scene, so no velocity, coin or index carries over from the
            // one before.
            Restart();
            content::DefineCourseLayers();
            ArrowsCurve& curve = Track(crusher, c.hips, c.waypointDistance, c.yHitForce);
            RunPhysicsSteps(1);
            Vec3 impulse(0.0f);
            if (c.towards != Vec3(0.0f)) {
                const Vec3 dir = glm::normalize(c.towards - c.hips);
                // The vertical factor applies after normalising, and the result is not normalised
                // again, so a small factor weakens the whole push. From (0, 0.5, 2.2) to (0, 4, 2)
                // the direction is about (0, 0.998, -0.057); with a factor of 0.25 and a force of
                // 2 the impulse is about (0, 0.499, -0.114).
                impulse = 2.0f * Vec3(dir.x, dir.y * c.yHitForce, dir.z);
            }
            // Limb and hips receive the same impulse from rest, so each one's speed is that
            // impulse divided by its own mass.
            EXPECT_NEAR(glm::distance(limbBody->Velocity(), impulse / limbBody->Mass()), 0.0f, 1e-3f);
            EXPECT_NEAR(glm::distance(hips->Velocity(), impulse / hips->Mass()), 0.0f, 1e-3f);
            EXPECT_EQ(curve.currentWaypointIndex, c.index);
            EXPECT_FALSE(curve.isMoving);
            // It steers; it never hurts or pays.
            EXPECT_FLOAT_EQ(ragdoll->currentHealth, 100.0f);
            EXPECT_EQ(ActiveCoins(), 0);
        }
    }
}

TEST_F(ArrowsCurveTest, AMissingWaypointIsPassedOver) {
    ArrowsCurve& curve = Track(false, Vec3(0, 0, 0.2f), 1.0f, 1.0f);
    // The first one gone, the second is the nearest: on to the last.
    ty::Destroy(curve.waypoints[0]->GetObject());
    RunFrames(1);
    const Vec3 before = limbBody->Velocity();
    ASSERT_EQ(before, Vec3(0.0f)) << "pushed before the waypoint went";
    RunPhysicsSteps(1);
    const Vec3 dir = glm::normalize(Vec3(0, 4, 2) - Vec3(0, 0, 0.2f));
    EXPECT_NEAR(glm::distance(limbBody->Velocity() - before, 2.0f * dir / limbBody->Mass()), 0.0f, 1e-3f);
    // The empty slot stays in the list and still counts: the last waypoint keeps index 2 and does
    // not slide down to 1.
    EXPECT_EQ(curve.currentWaypointIndex, 2);
}

TEST_F(ArrowsCurveTest, LeavingTheTrackStopsIt) {
    ArrowsCurve& curve = Track(false, Vec3(0, 0, 0.2f), 1.0f, 1.0f);
    RunPhysicsSteps(2);
    // Pushing leaves this flag false, so it is set by hand; otherwise the check below would pass
    // even if leaving the trigger did nothing.
    curve.isMoving = true;
    limbBody->GetTransform().SetPosition(Vec3(0, -40, 30));
    RunPhysicsSteps(2);
    EXPECT_FALSE(curve.isMoving);
}

TEST_F(ArrowsCurveTest, ATrackWithFewerThanTwoWaypointsSaysSoAndPushesNothing) {
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        Restart();
        content::DefineCourseLayers();
        MakeCoinPool();
        MakeFigure(Vec3(0, 0, 0), Vec3(0.2f), false);
        hipsSpeed->SetEnabled(false);
        hips->GetTransform().SetPosition(Vec3(0, 0, 0.5f));
        // Cleared before the track is made, so that the warning found below belongs to this count
        // and not to the previous round.
        log_->Clear();
        MakeHazard<ArrowsCurve>(Vec3(0.0f), Vec3(4.0f), true, "bare track", [&](ArrowsCurve& c) {
            c.hitForce = 2.0f;
            for (int i = 0; i < count; ++i) {
                ty::SceneObject& marker = ty::SceneObject::Create("waypoint", &c.GetTransform());
                c.waypoints.emplace_back(&marker.GetTransform());
            }
        });
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning,
                                     "arrow track 'bare track' has " + std::to_string(count) + " waypoints"));
        RunPhysicsSteps(3);
        EXPECT_EQ(limbBody->Velocity(), Vec3(0.0f));
    }
}

TEST_F(ArrowsCurveTest, TheCatalogueTunesTheTrackWithinItsRanges) {
    using KestroGames::Tumbleyard::ObstacleCatalogue;
    using KestroGames::Tumbleyard::ObstacleTemplates;
    struct Case {
        const char* tuning;
        float yHitForce;
        float waypointDistance;
        const char* logged;  // empty: nothing refused
    };
    const Case cases[] = {
        {R"("yHitForce": 0.5, "waypointDistance": 4)", 0.5f, 4.0f, ""},
        {R"("yHitForce": -1)", 1.0f, 1.0f, "tuning \"yHitForce\" is -1; it must be a number from 0 to 100"},
        {R"("yHitForce": 1e6)", 1.0f, 1.0f, "tuning \"yHitForce\" is 1000000"},
        {R"("waypointDistance": -2)", 1.0f, 1.0f, "tuning \"waypointDistance\" is -2"},
        {R"("waypointDistance": 1e9)", 1.0f, 1.0f, "tuning \"waypointDistance\" is 1000000000"},
    };
    // Reading the catalogue writes the tuning into the registered template, so the checks look at
    // the machine itself and not at the returned entry. A value out of range is refused on its
    // own: the field keeps its default of 1, a warning names the value, and the entry is still
    // accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tuning);
        ObstacleTemplates templates;
        ty::SceneObject& t = ty::SceneObject::CreateTemplate("crushMachine");
        CrushMachine& machine = t.Add<CrushMachine>();
        templates.Register("crushMachine", t);
        log_->Clear();
        const auto entries = ObstacleCatalogue::Read(
            std::string(R"({"obstacles": [{"kind": "crushMachine", "id": 14, "damage": 1, "basePrice": 5,
                           "priceMultiplier": 1, "tuning": {)") +
                c.tuning + "}}]}",
            "test.json", templates);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_FLOAT_EQ(machine.yHitForce, c.yHitForce);
        EXPECT_FLOAT_EQ(machine.waypointDistance, c.waypointDistance);
        if (*c.logged) {
            EXPECT_TRUE(log_->Contains(c.logged));
        } else {
            EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "test.json"));
        }
    }
}

}  // namespace
}  // namespace obstacle_testing

// What stands on a course's ramps follows that course's own ramps: the tutorial's ring on ramp 1 where the
// first hazard belongs, and the demo arrangement's hazards on their ramps, read against the ramps the real
// course scenes build.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/CourseLook.h"
#include "content/CourseScene.h"
#include "content/DemoCourse.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "game/Course/Obstacle.h"
#include "support/EngineTest.h"

namespace content {
namespace {

using ty::Vec3;

// A pose in a ramp's frame: across (x), along its length as a share of it, out of its middle; and the turn
// left once the ramp's tilt is taken away.
struct OnRamp {
    Vec3 local;
    float share = 0.0f;
    ty::Quat turn = ty::IdentityRotation();
};

class CourseRampPlacesTest : public ty::testing::EngineTest {
  protected:
    void Open(int course) {
        Restart();
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(CourseSceneName(course)));
        look_ = LoadCourseLook(course);
    }
    static ty::SceneObject* Named(std::string_view name) {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && !o->IsDestroyed())
                return o;
        }
        return nullptr;
    }
    // `at` and `turn` in the frame of the scene's ramp `ramp` (from 1).
    OnRamp Read(int ramp, Vec3 at, ty::Quat turn) const {
        const ty::SceneObject* block = Named("Ramp " + std::to_string(ramp));
        EXPECT_NE(block, nullptr) << "no ramp " << ramp;
        if (!block)
            return {};
        const ty::Transform& t = block->GetTransform();
        OnRamp read;
        read.local = Vec3(t.WorldToLocal() * ty::Vec4(at, 1.0f));
        read.share = read.local.z / look_.ramps[size_t(ramp) - 1].length;
        read.turn = glm::inverse(t.Rotation()) * turn;
        return read;
    }
    CourseLook look_;
};

TEST_F(CourseRampPlacesTest, TheTutorialRingStandsOnTheCoursesOwnFirstRamp) {
    // The ramp blocks are 0.3 m thick: the ring floats over the top face, within the length, near the upper
    // end, where the figure arrives.
    for (int course : {0, 2, 4}) {
        SCOPED_TRACE(look_.name + " " + std::to_string(course));
        Open(course);
        ty::SceneObject* target = Named("Tutorial target");
        ASSERT_NE(target, nullptr);
        const OnRamp ring = Read(1, target->GetTransform().Position(), ty::IdentityRotation());
        EXPECT_GT(ring.local.y, 0.15f) << "the ring is inside or under ramp 1";
        EXPECT_LT(ring.local.y, 1.0f) << "the ring floats away from ramp 1";
        EXPECT_NEAR(ring.local.x, 0.0f, 1e-4f);
        EXPECT_GT(std::abs(ring.share), 0.2f)
            << "the ring stands in the ramp's middle, not near its upper end";
        EXPECT_LT(std::abs(ring.share), 0.5f) << "the ring is off the ramp's end";
        // The upper end: uphill of the middle.
        const Vec3 uphill = target->GetTransform().Position() - look_.ramps[0].Centre();
        EXPECT_GT(uphill.y, 0.0f);
    }
    Open(0);
    EXPECT_NEAR(glm::distance(Named("Tutorial target")->GetTransform().Position(), Vec3(0, 14, -3)), 0.0f,
                0.01f)
        << "the first course's ring moved";
}

TEST_F(CourseRampPlacesTest, TheDemoHazardsKeepTheirPlaceOnTheirRampsOnEveryCourse) {
    const std::optional<std::string> text = ty::Files::ReadText(DefaultDemoCourseFile(), 1 << 20);
    ASSERT_TRUE(text);
    const std::vector<DemoHazard> entries = ReadDemoCourse(*text, "demo-course.json");
    ASSERT_FALSE(entries.empty());
    DemoCourseChoice demo;

    // Each placed copy, course by course, in the order they stand on the course.
    const auto placed = [this](int course) {
        Open(course);
        std::vector<KestroGames::Tumbleyard::Obstacle*> hazards;
        ty::FindAll(hazards);
        std::vector<ty::Transform*> copies;
        for (KestroGames::Tumbleyard::Obstacle* h : hazards)
            copies.push_back(&h->GetTransform());
        return copies;
    };
    // The first course's copies are the entries themselves.
    std::map<size_t, OnRamp> first;
    const std::vector<ty::Transform*> firstCopies = placed(0);
    ASSERT_EQ(firstCopies.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_NEAR(glm::distance(firstCopies[i]->Position(), entries[i].position), 0.0f, 1e-5f);
        if (entries[i].ramp > 0)
            first[i] = Read(entries[i].ramp, firstCopies[i]->Position(), firstCopies[i]->Rotation());
    }

    for (int course : {2, 4}) {
        SCOPED_TRACE(course);
        const std::vector<ty::Transform*> copies = placed(course);
        size_t c = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            const DemoHazard& entry = entries[i];
            SCOPED_TRACE(entry.kind);
            if (size_t(entry.ramp) > look_.ramps.size())
                continue;  // left out: the course has no such ramp
            ASSERT_LT(c, copies.size());
            const ty::Transform& copy = *copies[c++];
            if (entry.ramp == 0) {
                EXPECT_EQ(copy.Position(), entry.position) << "a floor hazard moved";
                continue;
            }
            const OnRamp here = Read(entry.ramp, copy.Position(), copy.Rotation());
            const OnRamp& there = first[i];
            EXPECT_NEAR(here.local.x, there.local.x, 1e-4f);
            EXPECT_NEAR(here.local.y, there.local.y, 1e-3f) << "its height over the ramp changed";
            EXPECT_NEAR(here.share, there.share, 1e-3f) << "its place along the ramp changed";
            EXPECT_NEAR(ty::AngleBetween(here.turn, there.turn), 0.0f, 0.05f) << "its turn against the ramp";
        }
        EXPECT_EQ(c, copies.size()) << "more copies than the course's ramps hold";
    }
}

}  // namespace
}  // namespace content

// End-to-end runs of the first course, headless, as `tumbleyard --headless` runs it.
#include <vector>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/RunMonitor.h"
#include "engine/core/Scenes.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/Course/Ragdoll.h"
#include "support/EngineTest.h"

namespace content {
namespace {

class CourseRunTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    }
    RunSummary Run(double seconds) {
        ty::HeadlessLoop loop(GetEngine());
        ty::HeadlessRunLimits limits;
        limits.maxSeconds = seconds;
        loop.Run(limits);
        RunMonitor* monitor = RunMonitor::Find();
        EXPECT_NE(monitor, nullptr);
        return monitor ? monitor->Summary() : RunSummary{};
    }
};

TEST_F(CourseRunTest, TwoMinutesOfTheCycleLaunchRestAndResetAgainAndAgainWithoutNaN) {
    RunSummary s = Run(120.0);
    EXPECT_GE(s.launches, 8);
    EXPECT_GE(s.resets, 8);
    // Every reset is followed by a launch: the cycle never stalls.
    EXPECT_GE(s.launches, s.resets);
    EXPECT_EQ(s.nanDetected, 0u);
    EXPECT_LT(s.ragdollMinY, CourseLayout::kFloorTop + 1.0) << "the figure reaches the landing floor";
    EXPECT_GT(s.ragdollMaxY, CourseLayout::FigureStart().y) << "and starts from the platform";
    for (const auto& entry : log_->Entries()) {
        EXPECT_LT(int(entry.level), int(ty::LogLevel::Warning)) << entry.text;
    }
}

std::vector<ty::Vec3> BodyPositions() {
    std::vector<ty::RigidBody*> bodies;
    ty::FindAll(bodies);
    std::vector<ty::Vec3> positions;
    for (ty::RigidBody* b : bodies)
        positions.push_back(b->GetTransform().Position());
    return positions;
}

TEST_F(CourseRunTest, TheSameSeedGivesTheSameRunBodyForBody) {
    Run(15.0);
    const std::vector<ty::Vec3> first = BodyPositions();
    Restart();
    RegisterScenes();
    GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    Run(15.0);
    const std::vector<ty::Vec3> second = BodyPositions();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "body " << i;
}

}  // namespace
}  // namespace content

// The bot looks at the game every `thinkSeconds` of game time, and by the real clock while the game stands
// still: an ad stops the game (time scale 0) and waits for a press that only a bot still thinking can give.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/Autoplay/AutoplayPlan.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::Autoplay::AutoplayBot;
using KestroGames::Autoplay::AutoplayContext;
using KestroGames::Autoplay::AutoplayPlan;

// Counts its turns and takes none, so every look reaches it.
class CountingPlan : public AutoplayPlan {
  public:
    const char* Name() const override { return "counting"; }
    bool TryAct(AutoplayContext&) override {
        ++turns;
        return false;
    }
    int turns = 0;
};

class AutoplayBotThinkClockTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene([] {});
        AutoplayBot& bot = ty::SceneObject::Create("Autoplay").Add<AutoplayBot>();
        bot.thinkSeconds = 0.5f;
        plan = std::make_shared<CountingPlan>();
        bot.AddPlan(plan);
        RunFrames(2);
    }
    void TearDown() override {
        ty::Time::SetScale(1.0f);
        EngineTest::TearDown();
    }
    std::shared_ptr<CountingPlan> plan;
};

TEST_F(AutoplayBotThinkClockTest, ItLooksEveryThinkIntervalOfTheClockThatRuns) {
    struct Case {
        const char* name;
        float scale;
        int frames;  // at 60 a second
        int turns;   // looks in them, one every 0.5 s of the clock that counts
    };
    const Case cases[] = {
        {"game time at its normal pace", 1.0f, 120, 4},
        {"game time at twice the pace", 2.0f, 120, 8},
        {"the game stopped by an ad: real time", 0.0f, 120, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ty::Time::SetScale(c.scale);
        const int before = plan->turns;
        RunFrames(c.frames);
        EXPECT_NEAR(plan->turns - before, c.turns, 1);
    }
}

}  // namespace

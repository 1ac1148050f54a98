// The autoplay recorder on small crafted scenes: the stuck cycle, a wallet that is not a number, the course
// save read back each game minute, and the income of the last minute — each shown to break, or not, the
// soak rules it feeds.
#include "content/AutoplayRecorder.h"

#include <cmath>
#include <fstream>
#include <string>

#include "content/AutoplayReport.h"
#include "content/SoakRules.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Course/Ragdoll.h"
#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/JsonSaveSystem.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"
#include "support/EngineTest.h"

namespace content {
namespace {

class AutoplayRecorderTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::PhysicsWorld>(); }

    // A course as the recorder sees one: a wallet, a figure (never launched, so it never ends a run by
    // itself) and a save helper that loads the course's save at its first frame.
    void LoadCourse(float money = 100.0f) {
        LoadScene([this, money] {
            ty::SceneObject& root = ty::SceneObject::Create("course");
            player_ = &root.Add<KestroGames::Player>();
            player_->money = money;
            ty::SceneObject::Create("figure", &root.GetTransform()).Add<Ragdoll>();
            helper_ = &ty::SceneObject::Create("save", &root.GetTransform()).Add<KestroGames::SaveHelper>();
            helper_->player = player_;
            helper_->loadAtStart = true;
        });
        recorder_ = &StartAutoplayRecorder(600.0);
    }

    SoakVerdict Verdict() { return CheckSoakRules(SoakFiguresOf(*recorder_, ty::Time::NowPrecise() / 60.0)); }

    static bool Broken(const SoakVerdict& v, const std::string& rule) {
        for (const SoakRule& r : v.rules)
            if (r.name == rule)
                return !r.held;
        return false;
    }

    void WriteSave(const std::string& text) {
        std::ofstream(KestroGames::JsonSaveSystem::SavePath(helper_->savePathString, helper_->SaveLevel()),
                      std::ios::binary | std::ios::trunc)
            << text;
    }

    static std::string GoodSave(float money) {
        std::string text;
        KestroGames::CourseSaveText::Write(text, money, {1, 2}, {{0.0f, 3.0f, 4.0f}, {0.0f, 2.0f, 6.0f}});
        return text;
    }

    KestroGames::Player* player_ = nullptr;
    KestroGames::SaveHelper* helper_ = nullptr;
    AutoplayRecorder* recorder_ = nullptr;
};

TEST_F(AutoplayRecorderTest, AFigureThatNoRunEndsForMoreThanAMinuteBreaksTheCycleRule) {
    LoadCourse();
    RunSeconds(30.0);
    Ragdoll::OnRagdollReset.Raise();
    RunSeconds(45.0);
    EXPECT_NEAR(recorder_->LongestCycleSeconds(), 45.0, 0.5) << "a run end starts the next cycle";
    EXPECT_FALSE(Broken(Verdict(), "cycles"));
    RunSeconds(16.0);
    const SoakVerdict v = Verdict();
    EXPECT_GT(recorder_->LongestCycleSeconds(), kMostCycleSeconds);
    EXPECT_TRUE(Broken(v, "cycles")) << v.ToText();
    EXPECT_FALSE(v.Held());
}

TEST_F(AutoplayRecorderTest, AWalletThatIsNotANumberIsANonFiniteValue) {
    LoadCourse();
    RunSeconds(2.0);
    EXPECT_EQ(recorder_->NonFiniteValues(), 0u);
    EXPECT_FALSE(Broken(Verdict(), "finite"));
    player_->money = std::nanf("");
    RunFrames(3);
    EXPECT_EQ(recorder_->WalletNonFiniteFrames(), 3u);
    EXPECT_TRUE(Broken(Verdict(), "finite"));
}

TEST_F(AutoplayRecorderTest, TheCourseSaveIsReadBackEveryGameMinuteAndABadOneCounts) {
    const struct {
        const char* what;
        std::string text;
        int readable, failed;
    } cases[] = {
        {"a course save", GoodSave(40.0f), 1, 0},
        {"not JSON", "{\"0\":{\"money\":", 0, 1},
        {"no course save", "[1,2,3]", 0, 1},
        {"lists of different lengths", "{\"0\":{\"money\":1.0},\"1\":{\"Item1\":[1,2],\"Item2\":[]}}", 0, 1},
    };
    LoadCourse();
    RunSeconds(1.0);
    ASSERT_TRUE(helper_->IsLoadFinished());
    int written = 0, readable = 0, failed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(c.text);
        RunSeconds(AutoplayRecorder::kMinute);
        written += 1;
        readable += c.readable;
        failed += c.failed;
        EXPECT_EQ(recorder_->Saves().written, written) << "the file changed since the last look";
        EXPECT_EQ(recorder_->Saves().readable, readable);
        EXPECT_EQ(recorder_->Saves().failed, failed);
        EXPECT_EQ(Broken(Verdict(), "saves"), failed > 0);
    }
    // A save that stays as it is is read again but not written again.
    WriteSave(GoodSave(41.0f));
    RunSeconds(2 * AutoplayRecorder::kMinute);
    EXPECT_EQ(recorder_->Saves().written, written + 1);
}

TEST_F(AutoplayRecorderTest, ACourseWithoutAnySaveBreaksTheSaveRule) {
    LoadCourse();
    RunSeconds(61.0);
    EXPECT_EQ(recorder_->Saves().written, 0);
    EXPECT_TRUE(Broken(Verdict(), "saves"));
}

TEST_F(AutoplayRecorderTest, IncomePerMinuteCountsTheLastMinutesEarningsAndNoPurchases) {
    LoadCourse(0.0f);
    // The recorder starts at its first frame.
    RunFrames(1);
    // 10 a second for 90 s, and a purchase of 500 in the middle.
    for (int second = 0; second < 90; ++second) {
        player_->ChangeMoney(10.0f, false);
        if (second == 45)
            player_->ChangeMoney(-500.0f, false);
        RunSeconds(1.0);
    }
    ASSERT_FALSE(recorder_->Samples().empty());
    const EconomySample& last = recorder_->Samples().back();
    EXPECT_NEAR(last.incomePerMinute, 600.0f, 10.0f);
    // Samples come every few seconds, so the last one is a few payments behind.
    EXPECT_NEAR(last.wallet, 900.0f - 500.0f, 60.0f);
    ASSERT_EQ(recorder_->Visits().size(), 1u);
    EXPECT_NEAR(recorder_->Visits()[0].income, 900.0, 1e-6);
    // After a quiet minute the income is gone again.
    RunSeconds(61.0);
    EXPECT_EQ(recorder_->Samples().back().incomePerMinute, 0.0f);
}

}  // namespace
}  // namespace content

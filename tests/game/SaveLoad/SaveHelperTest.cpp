/*
 * Runs a course in a test engine and checks when SaveHelper writes its file, what text it writes
 * and what a later load brings back. A test starts a course through the fixture, places hazards
 * through placement_, sets the wallet on player_, lets game time pass and then triggers a save.
 * The file on disk links the two halves: Restart replaces the engine but leaves the files, so a
 * second StartCourse loads what the first one wrote. Game time has to reach five seconds before a
 * save goes through, which is why RunUntil comes before the saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "game/SaveLoad/SaveCourseFixture.h"

namespace KestroGames {
namespace {

namespace fs = std::filesystem;
using testing::SaveCourseFixture;

// The two lists run in parallel: id 3 stands at (0, -2, 1.5) and id 0 at (0, -4.5, 6.25).
constexpr const char* kExample =
    R"({"0":{"money":250.0},"1":{"Item1":[3,0],"Item2":[{"x":0.0,"y":-2.0,"z":1.5},{"x":0.0,"y":-4.5,"z":6.25}]}})";

class SaveHelperTest : public SaveCourseFixture {};

// What reaches the helper at a moment of game time; the wallet holds that moment when it happens, so the
// file tells which attempt wrote it.
enum class Trigger { Pause, Resume, Quit, Periodic };
struct Attempt {
    double at;
    Trigger trigger;
};
struct TriggerCase {
    const char* name;
    std::vector<Attempt> attempts;
    std::optional<float> saved;  // the wallet in the file afterwards, or no file
};

TEST_F(SaveHelperTest, SavesAtMostOncePerFiveSecondsOfGameTimeSinceTheStart) {
    // The five seconds count from the start or from the last save that was written. With pauses at
    // 6.0 and 9.0 the second is refused and the file still says 6; with 6.0 and 11.5 the gap is
    // 5.5 s and the file says 11.5. The refused pause at 4.5 does not restart the count, so the
    // quit at 5.5 still writes.
    const TriggerCase cases[] = {
        {"a pause after the first five seconds", {{6.0, Trigger::Pause}}, 6.0f},
        {"two pauses 3 s apart write once", {{6.0, Trigger::Pause}, {9.0, Trigger::Pause}}, 6.0f},
        {"two pauses 5.5 s apart write twice", {{6.0, Trigger::Pause}, {11.5, Trigger::Pause}}, 11.5f},
        {"a quit 4 s after the start writes nothing", {{4.0, Trigger::Quit}}, std::nullopt},
        {"a quit after the first five seconds", {{5.5, Trigger::Quit}}, 5.5f},
        {"a pause inside the first five seconds does not hold back a later quit",
         {{4.5, Trigger::Pause}, {5.5, Trigger::Quit}},
         5.5f},
        {"resuming writes nothing", {{6.0, Trigger::Resume}}, std::nullopt},
        {"the periodic save", {{6.0, Trigger::Periodic}, {8.0, Trigger::Pause}}, 6.0f},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Without this, a file left by the case before could pass for a save in a case that
        // expects none.
        fs::remove_all(SaveFolder());
        StartCourse();
        for (const Attempt& attempt : c.attempts) {
            RunUntil(attempt.at);
            player_->money = float(attempt.at);
            switch (attempt.trigger) {
                case Trigger::Pause:
                    GetEngine().Pause(true);
                    GetEngine().Pause(false);
                    break;
                case Trigger::Resume:
                    GetEngine().Pause(false);
                    break;
                case Trigger::Quit:
                    GetEngine().Quit();
                    break;
                case Trigger::Periodic:
                    SaveHelper::Instance->Save();
                    break;
            }
        }
        const std::optional<std::string> text = Read(SaveFile(0));
        if (!c.saved) {
            // gtest evaluates the streamed message only on failure, and then the text holds a
            // value, so the dereference never meets an empty optional.
            EXPECT_FALSE(text) << *text;
            continue;
        }
        ASSERT_TRUE(text);
        // Doubled braces print as one, so for 11.5 the search text is {"money":11.5 with no
        // closing brace. Matching a prefix lets a whole number such as 6 find 6.0 in the file.
        EXPECT_NE(text->find(fmt::format("{{\"money\":{}", *c.saved)), std::string::npos) << *text;
    }
}

TEST_F(SaveHelperTest, WritesTheCourseInItsCompactLayoutByteForByte) {
    StartCourse();
    placement_->Place(0, {0.0f, -4.5f, 6.25f});
    // Placed last, so id 3 leads both lists in kExample. The 30 degree turn has no field in the
    // expected text.
    placement_->Place(3, {0.0f, -2.0f, 1.5f}, ty::AngleAxis(30.0f, {1.0f, 0.0f, 0.0f}));
    player_->money = 250.0f;
    RunUntil(5.0);
    SaveHelper::Instance->Save();
    EXPECT_EQ(Read(SaveFile(0)), kExample);
}

TEST_F(SaveHelperTest, AnEmptyCourseSavesEmptyListsAndLoadsBackToNoHazards) {
    StartCourse();
    player_->money = 12.0f;
    RunUntil(5.0);
    SaveHelper::Instance->Save();
    EXPECT_EQ(Read(SaveFile(0)), R"({"0":{"money":12.0},"1":{"Item1":[],"Item2":[]}})");

    Restart();
    int moneyEvents = 0;
    // Added before StartCourse because the load runs inside it, and removed right after, since the
    // lambda refers to a local that dies with the test.
    Player::OnPlayerMoneyChanged.Add(this, [&moneyEvents] { ++moneyEvents; });
    StartCourse();
    Player::OnPlayerMoneyChanged.Remove(this);
    EXPECT_EQ(player_->money, 12.0f);
    EXPECT_TRUE(placement_->spawnedObstacles.empty());
    EXPECT_EQ(placement_->loadCalls, 1);
    EXPECT_EQ(moneyEvents, 1) << "the load ends by refreshing the wallet";
}

TEST_F(SaveHelperTest, ARestartBringsBackTheWalletAndEveryHazardWithItsTemplatesRotation) {
    StartCourse();
    // 0.1 and -0.3 have no exact binary form, so they test the number text harder than values such
    // as -3.25.
    const ty::Vec3 spots[] = {
        {0.0f, 1.0f, 2.0f}, {0.0f, -3.25f, 7.5f}, {0.0f, 0.1f, -0.3f}, {0.0f, 12.0f, 40.0f}};
    const int ids[] = {4, 2, 2, 0};
    // The hazards go in turned by 45, 90, 135 and 180 degrees, while the check below expects 90
    // for id 2 and no turn for the others. A load that kept the placed turn would fail for three
    // of the four.
    for (int i = 0; i < 4; ++i)
        placement_->Place(ids[i], spots[i], ty::AngleAxis(45.0f * float(i + 1), {1.0f, 0.0f, 0.0f}));
    player_->money = 1234.5f;
    RunUntil(6.0);
    GetEngine().Quit();

    Restart();
    StartCourse();
    EXPECT_EQ(player_->money, 1234.5f);
    // Has to stop the test on a wrong count: the loop walks ids and spots from index 3 down to 0,
    // and a fifth hazard would read index -1.
    ASSERT_EQ(placement_->spawnedObstacles.size(), 4u);
    // The newest purchase came first in the list, and loading keeps the list's order.
    int i = 3;
    for (const ty::Ref<ty::Transform>& hazard : placement_->spawnedObstacles) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hazard->GetObject().Get<ty::testing::TestHazard>()->id, ids[i]);
        EXPECT_EQ(hazard->Position(), spots[i]);
        const ty::Quat templateTurn =
            ids[i] == 2 ? ty::AngleAxis(90.0f, {1.0f, 0.0f, 0.0f}) : ty::IdentityRotation();
        EXPECT_LT(ty::AngleBetween(hazard->Rotation(), templateTurn), 0.5f);
        --i;
    }
}

TEST_F(SaveHelperTest, EachLevelKeepsItsOwnFileAndTheNextLevelStartsWithAnEmptyWallet) {
    StartCourse(2);
    placement_->Place(1, {0.0f, 2.0f, 3.0f});
    player_->money = 90.0f;
    RunUntil(6.0);
    SaveHelper::Instance->Save();
    const std::optional<std::string> level2 = Read(SaveFile(2));
    ASSERT_TRUE(level2);
    EXPECT_EQ(*level2, R"({"0":{"money":90.0},"1":{"Item1":[1],"Item2":[{"x":0.0,"y":2.0,"z":3.0}]}})");
    EXPECT_EQ(FilesWith(".json").size(), 1u);

    // Moving on: the level grows, the wallet empties, the next scene loads.
    player_->SetLevel(player_->GetLevel() + 1);
    player_->money = 0.0f;
    // Called without a level, this keeps the level 3 just set on the player, as the later read of
    // SaveFile(3) shows.
    StartCourse();
    EXPECT_EQ(player_->money, kSceneMoney) << "no save of level 3 yet: the scene's wallet";
    EXPECT_TRUE(placement_->spawnedObstacles.empty());
    player_->money = 0.0f;
    // The clock runs on across the scene change, so the target is counted from now and not from
    // zero.
    RunUntil(GetEngine().GetClock().gameNow + 6.0);
    SaveHelper::Instance->Save();
    EXPECT_EQ(Read(SaveFile(3)), R"({"0":{"money":0.0},"1":{"Item1":[],"Item2":[]}})");
    EXPECT_EQ(Read(SaveFile(2)), level2) << "the old level's file is left alone";
}

TEST_F(SaveHelperTest, ASaveBetweenALevelChangeAndTheNextSceneWritesTheLoadedLevel) {
    StartCourse(2);
    placement_->Place(1, {0.0f, 2.0f, 3.0f});
    RunUntil(6.0);
    // The player now says 3 while the hazards in the scene still belong to level 2. The helper has
    // to go by the level it loaded, not by the player's.
    player_->SetLevel(3);
    player_->money = 0.0f;
    GetEngine().Pause(true);
    EXPECT_FALSE(fs::exists(SaveFile(3))) << "the course of level 2 went into level 3's file";
    EXPECT_TRUE(fs::exists(SaveFile(2)));
    EXPECT_EQ(SaveHelper::Instance->SaveLevel(), 2);
}

TEST_F(SaveHelperTest, NothingIsSavedUntilTheHelpersOwnLoadHasFinished) {
    ASSERT_TRUE(ty::Files::CreateFolder(SaveFolder()));
    ASSERT_TRUE(ty::Files::WriteTextAtomic(SaveFile(0), kExample));
    // With no load at the start and 6 s gone by, the five second limit no longer applies, so only
    // the missing load can hold the saves back.
    StartCourse(0, /*loadAtStart=*/false);
    RunUntil(6.0);
    // The loading bar shows, or the scene is about to be replaced: what the scene holds is not the player's.
    GetEngine().Pause(true);
    GetEngine().Pause(false);
    SaveHelper::Instance->Save();
    EXPECT_EQ(Read(SaveFile(0)), kExample);

    helper_->StartRoutine(helper_->Load());
    RunFrames(2);
    EXPECT_FALSE(helper_->IsLoadFinished());
    SaveHelper::Instance->Save();
    EXPECT_EQ(Read(SaveFile(0)), kExample);
    RunUntilLoaded();
    EXPECT_EQ(placement_->spawnedObstacles.size(), 2u);
    // The wallet must change first: a save of the course as loaded would write kExample again and
    // look like no save at all. The refused attempts above do not count against the five seconds,
    // so this one can follow at once.
    player_->money = 1.0f;
    SaveHelper::Instance->Save();
    EXPECT_NE(Read(SaveFile(0)), kExample) << "after the load the save goes through";
}

TEST_F(SaveHelperTest, ASecondLoadWaitsForTheFirstInsteadOfPlacingTheHazardsTwice) {
    ASSERT_TRUE(ty::Files::CreateFolder(SaveFolder()));
    ASSERT_TRUE(ty::Files::WriteTextAtomic(SaveFile(0), kExample));
    StartCourse(0, /*loadAtStart=*/false);
    bool secondEnded = false;
    helper_->StartRoutine(helper_->Load());
    // The pointers come in as parameters because a coroutine copies its parameters into its own
    // frame, whereas captures would stay in the lambda object and depend on its lifetime.
    auto waitForIt = [](SaveHelper* helper, bool* ended) -> ty::Routine {
        co_await helper->Load();
        *ended = true;
    };
    placement_->StartRoutine(waitForIt(helper_, &secondEnded));
    RunUntilLoaded();
    // Gives the waiting routine time to resume once the first load is done. Had it loaded by
    // itself, loadCalls would be 2.
    RunFrames(2);
    EXPECT_TRUE(secondEnded);
    EXPECT_EQ(placement_->loadCalls, 1);
    EXPECT_EQ(placement_->spawnedObstacles.size(), 2u);
}

TEST_F(SaveHelperTest, WithoutAPlacementControllerASavedCourseIsNeitherDroppedNorOverwritten) {
    ASSERT_TRUE(ty::Files::CreateFolder(SaveFolder()));
    ASSERT_TRUE(ty::Files::WriteTextAtomic(SaveFile(0), kExample));
    StartCourse();
    // Built without one: the helper looks for the controller's Instance, and there is none.
    ty::Destroy(placement_->GetObject());
    RunFrames(1);
    ty::Destroy(helper_->GetObject());
    ty::SceneObject& lone = ty::SceneObject::Create("lone helper");
    // Kept inactive while it is built, so that loadAtStart is set before the helper starts.
    lone.SetActive(false);
    SaveHelper& helper = lone.Add<SaveHelper>();
    helper.loadAtStart = true;
    lone.SetActive(true);
    helper_ = &helper;
    RunUntilLoaded();
    EXPECT_EQ(player_->money, 250.0f) << "the wallet loads";
    EXPECT_TRUE(
        log_->ContainsAt(ty::LogLevel::Error, "no ObstaclePlacement in the scene; the 2 saved hazards"));
    // Past the five seconds, so the limit cannot be what keeps the file as it was. A save here
    // would have put empty lists in place of the two hazards.
    RunUntil(6.0);
    helper.Save();
    EXPECT_EQ(Read(SaveFile(0)), kExample);
}

}  // namespace
}  // namespace KestroGames

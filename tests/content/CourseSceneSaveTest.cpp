// The course scene's save: the level's wallet comes back when the course opens.
#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Files.h"
#include "engine/core/Scenes.h"
#include "engine/ui/TextLabel.h"
#include "game/Course/CourseEditorFixture.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// Checks that the wallet and the placed hazards come back from `save_0.json` in the data folder.
// One test writes that file by hand and then opens the course. The other plays through the store
// and the placement controller, lets a pause write the file, restarts and compares. Loading is
// spread over frames, so both run frames and check `IsLoadFinished` before they trust the wallet
// or the hazards.
class CourseSceneSaveTest : public ty::testing::EngineTest {
  protected:
    void LoadCourse() {
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
    }
};

TEST_F(CourseSceneSaveTest, TheCourseOpensWithTheWalletOfItsLevelsSave) {
    const std::filesystem::path folder = DataFolder() / "KestroGamesSave";
    ASSERT_TRUE(ty::Files::CreateFolder(folder));
    // The file has to be in place before `LoadCourse`, because the scene reads it while opening.
    // 1250 is exact as a float, so the money can be compared with ==, and it is above a thousand,
    // so the label has to shorten it to 1.25k.
    ASSERT_TRUE(ty::Files::WriteTextAtomic(folder / "save_0.json",
                                           R"({"0":{"money":1250.0},"1":{"Item1":[],"Item2":[]}})"));
    LoadCourse();
    ASSERT_TRUE(KestroGames::SaveHelper::Instance);
    RunFrames(10);
    EXPECT_TRUE(KestroGames::SaveHelper::Instance->IsLoadFinished());
    ASSERT_TRUE(KestroGames::Player::Instance);
    EXPECT_EQ(KestroGames::Player::Instance->money, 1250.0f);
    EXPECT_EQ(KestroGames::Player::Instance->moneyText->Text(), "1.25k") << "the wallet counter is redrawn";
    EXPECT_EQ(KestroGames::SaveHelper::Instance->SaveLevel(), 0);
}

// The whole course game: hazards bought and placed through the store and the placement controller,
// saved by the scene's own SaveHelper at a pause, and brought back by it after the game starts again.
class CourseRestartTest : public course_editor_testing::CourseEditorTest {
  protected:
    // Steps one frame at a time and stops as soon as the load is done, so no extra frames pass.
    // The limit of 30 turns a load that never ends into a failure instead of a hang.
    void RunUntilLoaded() {
        for (int frame = 0; frame < 30 && !KestroGames::SaveHelper::Instance->IsLoadFinished(); ++frame)
            RunFrames(1);
        ASSERT_TRUE(KestroGames::SaveHelper::Instance->IsLoadFinished());
    }
};

TEST_F(CourseRestartTest, ARestartBringsBackTheWalletAndEveryHazard) {
    RunUntilLoaded();
    SetMoney(5000.0f);
    BuyAndPlace("saw", ty::Vec3(0, 2, -2));
    course_editor_testing::Obstacle& hammer = BuyAndPlace("hammer", ty::Vec3(0, -2, 2), ty::Vec3(0, 1.0f, 0));
    BuyAndPlace("piston", ty::Vec3(0, 2, 2), ty::Vec3(0, 0.5f, 0));
    hammer.GetTransform().SetRotation(ty::AngleAxis(40.0f, ty::Vec3(1, 0, 0)));
    const KestroGames::Tumbleyard::ObstaclePlacement::ObstacleSnapshot before = Placement().SaveObstacles();
    ASSERT_EQ(before.first.size(), 3u);
    // One template turn per saved id, in snapshot order, so index i here pairs with index i of
    // `loadedTurns`. An id with no matching template would leave the lists unequal, which the size
    // check below catches.
    std::vector<ty::Quat> templateTurns;
    for (const int id : before.first) {
        for (const auto& entry : Store().obstacleSettings) {
            if (entry->obstaclePrefab->id == id)
                templateTurns.push_back(entry->obstaclePrefab->GetTransform().Rotation());
        }
    }
    // Copied out as plain values, because after the restart `Wallet()` and `Offer()` answer for
    // the new game. The money is compared exactly, so nothing may earn or spend during the five
    // seconds that follow.
    const float money = Wallet().money;
    const int sawLevel = Offer("saw").level;
    RunSeconds(5.0);
    GetEngine().Pause(true);
    GetEngine().Pause(false);
    // Proves the pause left a readable file, so a failed save is not mistaken for a failed load.
    ASSERT_TRUE(ty::Files::ReadText(DataFolder() / "KestroGamesSave" / "save_0.json"));

    // Taken when the load has placed them: a hammer starts swinging in the frames after.
    std::vector<ty::Quat> loadedTurns;
    KestroGames::Tumbleyard::ObstaclePlacement::OnGameLoaded.Add(this, [&loadedTurns] {
        for (const ty::Ref<ty::Transform>& hazard : Placement().spawnedObstacles)
            loadedTurns.push_back(hazard->Rotation());
    });
    RestartGame();
    RunUntilLoaded();
    // The handler holds a reference to the local `loadedTurns`, so it must be gone before this
    // test returns.
    KestroGames::Tumbleyard::ObstaclePlacement::OnGameLoaded.Remove(this);
    EXPECT_EQ(Wallet().money, money);
    const KestroGames::Tumbleyard::ObstaclePlacement::ObstacleSnapshot after = Placement().SaveObstacles();
    EXPECT_EQ(after.first, before.first) << "every hazard, in the same order";
    EXPECT_EQ(after.second, before.second);
    ASSERT_EQ(loadedTurns.size(), templateTurns.size());
    for (size_t i = 0; i < loadedTurns.size(); ++i)
        EXPECT_LT(ty::AngleBetween(loadedTurns[i], templateTurns[i]), 0.5f) << "hazard " << i;
    EXPECT_EQ(Offer("saw").level, sawLevel) << "the store's prices follow the loaded course";
}

}  // namespace
}  // namespace content

// The course scene's save: the level's wallet comes back when the course opens.
#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/Files.h"
#include "engine/core/Scenes.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"
#include "support/EngineTest.h"

namespace content {
namespace {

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

}  // namespace
}  // namespace content

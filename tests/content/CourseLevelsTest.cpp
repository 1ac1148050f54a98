// The next course in the real course scenes: the button waits for the first machine, the menu's move
// gives up the wallet and opens the next course with its own save, and the last course leads back to the
// start scene.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "content/BuildList.h"
#include "content/CourseLevels.h"
#include "content/CourseLoader.h"
#include "content/CourseLook.h"
#include "content/CourseScene.h"
#include "engine/core/Files.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"
#include "game/SaveLoad/SaveHelper.h"
#include "game/Template/HighlightButton.h"
#include "game/Template/LevelManager.h"
#include "support/EngineTest.h"

namespace content {
namespace {

using KestroGames::LevelManager;
using KestroGames::Player;
using KestroGames::ProductionManager;

// Drives the move from one course to the next in the real scenes. A test stores a course level,
// loads that course's scene, waits for its save to finish loading, then sets machine levels, price
// and money by hand so that the menu allows or refuses the move. The stored level ties the parts
// together: it selects the save, gives the player's level number and grows by one with each move.
// The last two tests check the level arithmetic alone, without loading a scene.
class CourseLevelsTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
    }
    // The level is stored before the scene loads, so that the course starts with it already in
    // place. Returning only after the save has loaded keeps a late load from overwriting the money
    // and machine levels a test sets next.
    LevelManager& Open(int course) {
        ty::Settings().SetInt(Player::levelkey, course);
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(CourseSceneName(course)));
        RunUntilLoaded();
        LevelManager* manager = ty::FindFirst<LevelManager>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // The save finishes loading some frames after the scene, so this steps one frame at a time and
    // gives up after 60. A failed ASSERT leaves only this helper; the calling test goes on.
    void RunUntilLoaded() {
        for (int frame = 0; frame < 60 && !(KestroGames::SaveHelper::Instance &&
                                            KestroGames::SaveHelper::Instance->IsLoadFinished());
             ++frame)
            RunFrames(1);
        ASSERT_TRUE(KestroGames::SaveHelper::Instance && KestroGames::SaveHelper::Instance->IsLoadFinished());
    }
    // Writes the level field directly and so skips whatever Upgrade does besides raising it. Tests
    // that need the game to react to an upgrade call Upgrade instead.
    static void EveryMachineAt(int level) {
        for (KestroGames::Production* machine : ProductionManager::Instance->currentProductions)
            machine->level = level;
    }
    // Has to run before the course of that level is opened, since the save is read while the
    // course starts. For level 1 and 321 it writes save_1.json with "money":321.000000 and two
    // empty item lists.
    void WriteWallet(int level, float money) {
        const std::filesystem::path folder = DataFolder() / "KestroGamesSave";
        ASSERT_TRUE(ty::Files::CreateFolder(folder));
        ASSERT_TRUE(ty::Files::WriteTextAtomic(
            folder / ("save_" + std::to_string(level) + ".json"),
            R"({"0":{"money":)" + std::to_string(money) + R"(},"1":{"Item1":[],"Item2":[]}})"));
    }
};

TEST_F(CourseLevelsTest, TheButtonWaitsForTheFirstMachineAndTheMenuShowsTheCoursesPrice) {
    LevelManager& manager = Open(0);
    EXPECT_FALSE(manager.nextLevelCanvas->IsActive()) << "a new course's first machine is below level 3";
    EXPECT_FALSE(manager.menu->IsActive());
    EXPECT_EQ(manager.price, LoadCourseLook(0).price);
    EXPECT_EQ(manager.hintText->Text(), "Upgrade everything to level 50");
    EXPECT_EQ(manager.priceText->Text(), "800.00k");
    // Set one below the threshold, the machine reaches level 3 through a real Upgrade, which is
    // what makes the button appear.
    ProductionManager::Instance->unlockables[0].production[0].level = 2;
    ProductionManager::Instance->unlockables[0].production[0].Upgrade();
    EXPECT_TRUE(manager.nextLevelCanvas->IsActive());
    ASSERT_TRUE(HighlightButton::Instance && HighlightButton::Instance->highlight);
    EXPECT_TRUE(HighlightButton::Instance->highlight->IsActive()) << "the pointer beside the new button";
    ty::Button* open = manager.nextLevelCanvas->FindInChildren<ty::Button>();
    ASSERT_NE(open, nullptr);
    open->Click();
    // A few frames after the click give anything that reacts to the same press time to close the
    // menu, which would be the failure looked for here.
    RunFrames(3);
    EXPECT_TRUE(manager.menu->IsActive()) << "the menu's backdrop closed it at its first opening";
    EXPECT_FALSE(HighlightButton::Instance->highlight->IsActive())
        << "opening the menu takes the pointer away";
    EXPECT_TRUE(manager.notAvailable->IsActive());
    EXPECT_FALSE(manager.nextLevelButton->IsInteractable());
}

TEST_F(CourseLevelsTest, MovingOnLeavesAnEmptyWalletAndTheNextCourseOpensWithItsOwnSave) {
    WriteWallet(1, 321.0f);
    LevelManager& manager = Open(0);
    manager.price = 1000;
    // The hint asks for level 50, and a stored level of 49 already meets it.
    EveryMachineAt(49);
    Player::Instance->money = 5000.0f;
    manager.OpenMenu();
    ASSERT_TRUE(manager.nextLevelButton->IsInteractable());
    // Player::Instance will stand for the next course's player once the scene changes, so the one
    // being left is held separately.
    const ty::Ref<Player> leaving = Player::Instance;
    manager.nextLevelButton->Click();
    // The whole wallet goes, not just the price: paying 1000 out of 5000 would have left 4000. The
    // wallet and the stored level change at the click itself, while the scene follows in the next
    // frame.
    EXPECT_EQ(leaving->money, 0.0f);
    EXPECT_EQ(ty::Settings().GetInt(Player::levelkey), 1);
    RunFrames(1);
    EXPECT_EQ(ty::Scenes::ActiveName(), CourseSceneName(1));
    RunUntilLoaded();
    EXPECT_EQ(KestroGames::SaveHelper::Instance->SaveLevel(), 1);
    EXPECT_EQ(Player::Instance->money, 321.0f) << "course 1's own wallet, not what course 0 held";
}

TEST_F(CourseLevelsTest, AfterTheLastCourseTheStartSceneOpens) {
    LevelManager& manager = Open(kCourseScenes - 1);
    EveryMachineAt(60);
    // Exactly the price is enough; the check after OpenMenu makes sure the amount is still exact
    // when the button is judged.
    Player::Instance->money = float(manager.price);
    manager.OpenMenu();
    ASSERT_TRUE(manager.AllUpgrades());
    ASSERT_EQ(Player::Instance->money, float(manager.price));
    ASSERT_TRUE(manager.nextLevelButton->IsInteractable());
    manager.nextLevelButton->Click();
    // The stored level keeps counting past the last course instead of returning to 0, although the
    // scene that opens is the first in the list.
    EXPECT_EQ(ty::Settings().GetInt(Player::levelkey), kCourseScenes);
    RunFrames(1);
    EXPECT_EQ(ty::Scenes::ActiveIndex(), 0);
}

TEST_F(CourseLevelsTest, ThePlayersLevelIsTheCourseLevelPlayedAndMovingOnReportsThatLevel) {
    struct Case {
        int stored;  // the stored course level; its course's scene is opened
        int level;   // what the player's level reads, counted from 1
    };
    // The last case lies in a later round: with five courses it stores 24, which opens the scene
    // of course 24 % 5 = 4 and reads as level 25.
    const Case cases[] = {{0, 1}, {3, 4}, {7, 8}, {kCourseScenes * 4 + 4, kCourseScenes * 4 + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Every case starts on a fresh engine, so scenes and the stored level have to be set up
        // again after this call.
        Restart();
        RegisterScenes();
        ty::Settings().SetInt(Player::levelkey, c.stored);
        GetEngine().GetScenes().LoadNow(
            GetEngine().GetScenes().IndexOf(CourseSceneName(c.stored % kCourseScenes)));
        RunUntilLoaded();
        ASSERT_TRUE(Player::Instance);
        EXPECT_EQ(Player::Instance->level, c.level);

        // Finished levels are reported only from two seconds after the start.
        RunSeconds(2.5);
        LevelManager* manager = ty::FindFirst<LevelManager>();
        ASSERT_NE(manager, nullptr);
        manager->price = 10;
        EveryMachineAt(49);
        Player::Instance->money = 40.0f;
        manager->OpenMenu();
        ASSERT_TRUE(manager->nextLevelButton->IsInteractable());
        manager->nextLevelButton->Click();
        auto* analytics = dynamic_cast<ty::LocalAnalytics*>(ty::FindService<ty::Analytics>());
        ASSERT_NE(analytics, nullptr);
        // Events may still be waiting in memory, so they are flushed before the file is read.
        analytics->Flush();
        std::ifstream in(analytics->File());
        nlohmann::json complete;
        // The file holds one JSON object per line. Later matches replace earlier ones, so the
        // newest completion is the one compared.
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line);
            if (event["kind"] == "progress" && event["fields"]["status"] == "complete")
                complete = event;
        }
        ASSERT_FALSE(complete.is_null()) << "no level completion reached the analytics file";
        EXPECT_EQ(complete["fields"]["level"], std::to_string(c.level));
    }
}

TEST_F(CourseLevelsTest, ACourseOpenedByHandKeepsItsRoundOfCourses) {
    struct Case {
        int stored;  // -1: nothing stored
        int sceneIndex;
        int expected;
    };
    // A round is five courses here. Stored 7 is 5 + 2, so opening course 3 by hand stays in that
    // round and gives 5 + 3 = 8, and a stored 8 already fits. The last two cases use the indices
    // just outside the courses, which leave the stored level alone.
    const Case cases[] = {{-1, kScenesBeforeCourses + 3, 3},
                          {7, kScenesBeforeCourses + 3, 8},
                          {8, kScenesBeforeCourses + 3, 8},
                          {7, 0, 7},
                          {7, kScenesBeforeCourses + kCourseScenes, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored * 100 + c.sceneIndex);
        ty::Settings().Remove(Player::levelkey);
        if (c.stored >= 0)
            ty::Settings().SetInt(Player::levelkey, c.stored);
        StoreLevelForCourseScene(c.sceneIndex);
        EXPECT_EQ(ty::Settings().GetInt(Player::levelkey), c.expected);
    }
}

TEST_F(CourseLevelsTest, TheLevelNumberFollowsTheStoredLevelOnlyWhereItRunsTheCourse) {
    struct Case {
        int stored;  // -1: nothing stored
        int course;
        int expected;
    };
    // The stored level counts only if it leads to the course asked about: 6 % 5 = 1, so course 1
    // reads 7, while course 2 falls back to 2 + 1 = 3. Negative levels fall back as well, and so
    // does the largest int, which does lead to course 2 but has no room for adding one.
    const Case cases[] = {{-1, 0, 1}, {-1, 3, 4}, {0, 0, 1},   {6, 1, 7},
                          {6, 2, 3},  {-4, 1, 2}, {14, 4, 15}, {2147483647, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " on course " + std::to_string(c.course));
        ty::Settings().Remove(Player::levelkey);
        // Only -1 means nothing stored; -4 is a case of its own and must really be written.
        if (c.stored != -1)
            ty::Settings().SetInt(Player::levelkey, c.stored);
        EXPECT_EQ(CourseLevelNumber(c.course), c.expected);
        EXPECT_EQ(ty::Settings().Has(Player::levelkey), c.stored != -1)
            << "reading the number stored a level";
    }
}

}  // namespace
}  // namespace content

// Level content chosen by the level number: which entry each level takes, the old content removed, and
// one placement per prepared level however often the component was enabled.
#include "game/Template/LevelPrefabs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/SaveLoad/Player.h"
#include "game/Template/GameManager.h"
#include "support/EngineTest.h"

namespace {

TEST(LevelPrefabsIndex, LevelOneTakesTheFirstEntryAndTheEntriesRepeat) {
    struct Case {
        int level, count, entry;
    };
    const Case cases[] = {{1, 3, 0}, {2, 3, 1},  {3, 3, 2}, {4, 3, 0}, {7, 3, 0},
                          {0, 3, 0}, {-5, 3, 0}, {1, 1, 0}, {9, 1, 0}, {5, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 100 + c.count);
        EXPECT_EQ(LevelPrefabs::EntryFor(c.level, c.count), c.entry);
    }
}

class LevelPrefabsTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        KestroGames::Player& player = ty::SceneObject::Create("player").Add<KestroGames::Player>();
        player_ = &player;
        ty::SceneObject& holder = ty::SceneObject::Create("level prefabs");
        holder.SetActive(false);
        parent_ = &ty::SceneObject::Create("level parent").GetTransform();
        prefabs_ = &holder.Add<LevelPrefabs>();
        for (const char* name : {"hills", "pits", "towers"}) {
            ty::SceneObject& t = ty::SceneObject::CreateTemplate(name);
            ty::SceneObject::Create(std::string(name) + " part", &t.GetTransform());
            prefabs_->levelPrefabs.push_back({&t});
        }
        prefabs_->player = &player;
        prefabs_->lvlParent = parent_;
        prefabs_->debug = true;  // a leftover from trying a level by hand: cleared when it wakes
        holder.SetActive(true);
        RunFrames(1);
    }
    std::vector<std::string> Placed() const {
        std::vector<std::string> names;
        for (ty::Transform* child : parent_->Children())
            names.push_back(child->GetObject().Name());
        return names;
    }
    KestroGames::Player* player_ = nullptr;
    ty::Transform* parent_ = nullptr;
    LevelPrefabs* prefabs_ = nullptr;
};

TEST_F(LevelPrefabsTest, EachPreparedLevelReplacesTheContentWithItsOwn) {
    EXPECT_FALSE(prefabs_->debug);
    EXPECT_EQ(prefabs_->m, 3);
    struct Step {
        int level;
        const char* placed;
        int x;
    };
    const Step steps[] = {{1, "hills", 0}, {2, "pits", 1}, {6, "towers", 2}, {4, "hills", 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        player_->level = s.level;
        GameManager::OnPrepareLevel.Raise();
        RunFrames(1);  // the old content goes at the end of the frame
        EXPECT_EQ(prefabs_->x, s.x);
        ASSERT_EQ(Placed().size(), 1u);
        EXPECT_EQ(Placed()[0].rfind(s.placed, 0), 0u) << Placed()[0];
        EXPECT_TRUE(prefabs_->currentLevel && prefabs_->currentLevel->IsActive());
    }
}

TEST_F(LevelPrefabsTest, EnablingAgainNeverSubscribesTwice) {
    for (int i = 0; i < 3; ++i) {
        prefabs_->SetEnabled(false);
        prefabs_->SetEnabled(true);
    }
    prefabs_->OnEnabled();  // an extra call straight in
    player_->level = 2;
    GameManager::OnPrepareLevel.Raise();
    // Before the frame ends a second subscription's copy would stand beside the first.
    EXPECT_EQ(Placed().size(), 1u) << "one copy, not one per subscription";
}

TEST_F(LevelPrefabsTest, AnEntryWithoutContentPlacesNothingAndClearsTheOld) {
    player_->level = 1;
    GameManager::OnPrepareLevel.Raise();
    RunFrames(1);
    ASSERT_EQ(Placed().size(), 1u);
    prefabs_->useInGamePrefabs[1].levelPrefab = nullptr;
    player_->level = 2;
    GameManager::OnPrepareLevel.Raise();
    RunFrames(1);
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(prefabs_->currentLevel);
}

}  // namespace

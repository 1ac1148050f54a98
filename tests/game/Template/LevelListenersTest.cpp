// TapToPlay, DisableOnLevelEnd, DisableOnPrepareLevel: the small listeners that hide or start things.
#include "engine/core/SceneObject.h"
#include "game/Template/DisableOnLevelEnd.h"
#include "game/Template/DisableOnPrepareLevel.h"
#include "game/Template/GameManager.h"
#include "game/Template/TapToPlay.h"
#include "support/EngineTest.h"
#include "tests/game/Template/GameEventRecorder.h"

namespace {

class LevelListenersTest : public ty::testing::EngineTest {
  protected:
    // The tap object is active before the manager exists, so TapToPlay must cope with waking
    // first. The frame at the end brings up the main menu.
    GameManager& MakeManager() {
        ty::SceneObject& tap = ty::SceneObject::Create("tap to play");
        tap_ = &tap.Add<TapToPlay>();
        ty::SceneObject& o = ty::SceneObject::Create("game manager");
        o.SetActive(false);
        GameManager& gm = o.Add<GameManager>();
        gm.TapToPlay = &tap;
        o.SetActive(true);
        RunFrames(1);
        return gm;
    }
    TapToPlay* tap_ = nullptr;
};

TEST_F(LevelListenersTest, OneTouchStartsOneLevel) {
    GameManager& gm = MakeManager();
    GameEventRecorder events;
    RunFrames(3);
    EXPECT_TRUE(events.events.empty()) << "no touch, no start";
    Input().PressAt({100, 100});
    RunFrames(1);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"NextLevel"});
    EXPECT_FALSE(gm.gameOver);
    // TapToPlay's object is hidden once the level starts, so holding the touch for more frames
    // cannot start another.
    EXPECT_FALSE(tap_->GetObject().IsActive());
    RunFrames(5);  // still held
    EXPECT_TRUE(events.events.empty());
    Input().Release();

    // The wait takes the level end past the manager's half-second limit; an ignored end would
    // leave the level running.
    RunSeconds(1.0);
    gm.LevelFinish(true);
    gm.PlayAgain();
    events.Take();
    EXPECT_TRUE(tap_->GetObject().IsActive());
    Input().TouchBegin(1, {50, 50});
    RunFrames(2);
    EXPECT_EQ(events.Count("NextLevel"), 1) << "a touch starts the next one";
}

TEST_F(LevelListenersTest, ListenersHideTheirObjectOnTheirEvent) {
    ty::SceneObject& onEnd = ty::SceneObject::Create("hides at level end");
    onEnd.Add<DisableOnLevelEnd>();
    ty::SceneObject& onPrepare = ty::SceneObject::Create("hides at prepare");
    onPrepare.Add<DisableOnPrepareLevel>();
    // The listeners are made before the manager because its first frame already raises
    // PrepareLevel, and a later listener would miss it.
    GameManager& gm = MakeManager();
    EXPECT_FALSE(onPrepare.IsActive()) << "the start-up main menu prepares a level";
    EXPECT_TRUE(onEnd.IsActive());

    // A hidden object no longer listens, so it has to be shown by hand. Starting a level raises no
    // PrepareLevel, so it stays visible until PlayAgain returns to the menu.
    onPrepare.SetActive(true);
    gm.StartGame();
    EXPECT_TRUE(onPrepare.IsActive());
    RunSeconds(1.0);
    gm.LevelFinish(false);
    EXPECT_FALSE(onEnd.IsActive());
    EXPECT_EQ(GameManager::OnLevelEnd.HandlerCount(), 0u) << "a hidden listener unsubscribes";
    gm.PlayAgain();
    EXPECT_FALSE(onPrepare.IsActive());
}

}  // namespace

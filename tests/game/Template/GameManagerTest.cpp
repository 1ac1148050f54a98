/*
 * Drives the game manager through the calls that buttons and the level make, and checks the
 * visible layers, the raised events and their order, and the coin, multiplier, vibration and sound
 * state. MakeManager builds the scene, wakes the manager and runs one frame, so a test begins on
 * the main menu. A recorder made after that call holds just what the test causes, while one made
 * before it also catches the start-up events. The manager drops a level end that comes within half
 * a second of the last one, which is why tests let time run before LevelFinish.
 */
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/ui/Toggle.h"
#include "game/Template/ConfigButton.h"
#include "game/Template/Configbtn.h"
#include "game/Template/GameManager.h"
#include "support/EngineTest.h"
#include "tests/game/Template/GameEventRecorder.h"

namespace {

using Page = GameManager::PageState;

class GameManagerTest : public ty::testing::EngineTest {
  protected:
    // With controllers switched off no device plays the effects, so the tests count them through
    // UnfeltCount. The audio system is there for the master volume that ChangeSound flips, and
    // runs silent.
    void AddSystems(ty::Engine& engine) override {
        ty::DesktopHapticsOptions options;
        options.useControllers = false;
        haptics_ = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::Haptics, ty::DesktopHaptics>(options);
        ty::AudioOptions audio;
        audio.silent = true;
        engine.AddSystem<ty::AudioSystem>(audio);
    }

    // A manager with its four layers, the tap layer, a settings button and ten coin icons; it wakes
    // configured, and its first frame (the main menu) has run when this returns.
    GameManager& MakeManager() {
        ty::SceneObject& root = ty::SceneObject::Create("shell");
        // While the shell is inactive, components added under it do not wake, which leaves time to
        // fill in fields such as configMenu. The manager's own object is held back in the same
        // way.
        root.SetActive(false);
        auto layer = [&](const char* name) {
            ty::SceneObject& o = ty::SceneObject::Create(name, &root.GetTransform());
            // Each layer starts hidden by its own flag, so a layer that is active later was
            // switched on by the manager and not by the set-up.
            o.SetActive(false);
            return ty::Ref<ty::SceneObject>(&o);
        };
        ty::SceneObject& managerObject = ty::SceneObject::Create("game manager");
        managerObject.SetActive(false);
        GameManager& gm = managerObject.Add<GameManager>();
        gm.MainMenuCanvas = layer("main menu");
        gm.progressCanvas = layer("progress");
        gm.LevelwinCanvas = layer("level won");
        gm.GameOverCanvas = layer("game over");
        gm.TapToPlay = layer("tap to play");
        ty::SceneObject& settings = ty::SceneObject::Create("settings", &root.GetTransform());
        config_ = &settings.Add<ConfigButton>();
        config_->configMenu = layer("settings menu");
        gm.configBtn = config_;
        ty::SceneObject& toggleObject = ty::SceneObject::Create("vibration toggle", &root.GetTransform());
        toggle_ = &toggleObject.Add<ty::Toggle>();
        // The toggle starts checked, the opposite of what the waking test expects, so finding it
        // unchecked proves that the manager wrote it. Setting it without notifying keeps its
        // handlers out of the set-up.
        toggle_->SetIsOnWithoutNotify(true);
        gm.vibrationButton = toggle_;
        for (int i = 0; i < 10; ++i)
            gm.coinImages.push_back(layer("coin icon"));
        // The shell goes active before the manager, so the settings button and the toggle are
        // already awake when the manager wakes.
        root.SetActive(true);
        managerObject.SetActive(true);
        RunFrames(1);
        return gm;
    }

    // Lists the visible pages in the fixed order of the checks below, not in the order they were
    // shown, so an expected list must use the same order. More than one page can be listed: a lost
    // level gives Play and GameOver.
    std::vector<Page> Visible(const GameManager& gm) const {
        std::vector<Page> shown;
        if (gm.MainMenuCanvas->IsActive())
            shown.push_back(Page::MainMenu);
        if (gm.progressCanvas->IsActive())
            shown.push_back(Page::Play);
        if (gm.LevelwinCanvas->IsActive())
            shown.push_back(Page::LevelWin);
        if (gm.GameOverCanvas->IsActive())
            shown.push_back(Page::GameOver);
        return shown;
    }

    // The engine and the scene own these objects. The haptics pointer is filled in by AddSystems,
    // the other two stay null until MakeManager has run.
    ty::DesktopHaptics* haptics_ = nullptr;
    ConfigButton* config_ = nullptr;
    ty::Toggle* toggle_ = nullptr;
};

TEST_F(GameManagerTest, WakingSetsUpTheManagerAndStartsOnTheMainMenu) {
    // A different rate is set first, so that reading 60 further down shows the manager's own write
    // and not a default.
    ty::App::SetTargetFps(30);
    GameEventRecorder events;
    GameManager& gm = MakeManager();
    EXPECT_EQ(GameManager::Instance.Get(), &gm);
    EXPECT_EQ(ty::App::TargetFps(), 60);
    EXPECT_TRUE(gm.vibration);
    EXPECT_FALSE(toggle_->IsOn()) << "the vibration-off toggle starts unchecked";
    // The flag means that no level is running, so it is already true on the main menu before
    // anything was lost.
    EXPECT_TRUE(gm.gameOver);
    EXPECT_EQ(Visible(gm), std::vector<Page>{Page::MainMenu});
    EXPECT_TRUE(gm.TapToPlay->IsActive());
    EXPECT_EQ(events.Take(), std::vector<std::string>{"PrepareLevel"});
    EXPECT_TRUE(gm.prepare);
}

TEST_F(GameManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    GameManager& first = MakeManager();
    ty::SceneObject& other = ty::SceneObject::Create("second manager");
    GameManager& second = other.Add<GameManager>();
    EXPECT_EQ(GameManager::Instance.Get(), &first);
    // The reference turns false once its component is destroyed. It is needed because the plain
    // reference to the second manager must not be used after the next frame, which carries out the
    // destruction.
    ty::Ref<GameManager> secondRef(&second);
    RunFrames(1);
    EXPECT_FALSE(secondRef);

    ty::Ref<GameManager> firstRef(&first);
    // The new scene is empty, so a manager that is still alive afterwards was kept across the load
    // and not built again.
    LoadScene([] {}, "another scene");
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(GameManager::Instance.Get(), &first);
}

TEST_F(GameManagerTest, PagesFollowTheStateMachine) {
    GameManager& gm = MakeManager();
    gm.StartGame();
    EXPECT_EQ(Visible(gm), std::vector<Page>{Page::Play});
    EXPECT_FALSE(gm.gameOver);
    EXPECT_FALSE(gm.TapToPlay->IsActive());
    // Playing for a second takes the coming end well past the half-second limit; without it
    // LevelFinish could be ignored and the page would stay on Play.
    RunSeconds(1.0);
    gm.LevelFinish(true);
    EXPECT_EQ(Visible(gm), std::vector<Page>{Page::LevelWin});
    EXPECT_TRUE(gm.gameOver);
    gm.NextLevel();
    EXPECT_EQ(Visible(gm), std::vector<Page>{Page::MainMenu});
    gm.StartGame();
    RunSeconds(1.0);
    gm.LevelFinish(false);
    // A lost level leaves the progress layer visible under the game-over page, whereas a won level
    // replaces it.
    EXPECT_EQ(Visible(gm), (std::vector<Page>{Page::Play, Page::GameOver}));
    gm.PlayAgain();
    EXPECT_EQ(Visible(gm), std::vector<Page>{Page::MainMenu});
    gm.SetPageState(Page(7));
    EXPECT_TRUE(Visible(gm).empty()) << "an unknown state only hides the layers";
}

TEST_F(GameManagerTest, EveryPageChangeClosesTheSettingsMenu) {
    GameManager& gm = MakeManager();
    config_->OpenConfig();
    EXPECT_TRUE(config_->configMenu->IsActive());
    // StartGame never mentions the settings here; the page change it makes is what closes them.
    // The flag and the menu object are checked apart because they are separate pieces of state.
    gm.StartGame();
    EXPECT_FALSE(config_->open);
    EXPECT_FALSE(config_->configMenu->IsActive());
}

TEST_F(GameManagerTest, PrepareLevelIsRaisedOnceOrTwiceDependingOnTheWayIn) {
    GameManager& gm = MakeManager();
    GameEventRecorder events;

    // From a played level, NextLevel raises it itself and again on entering the main menu.
    gm.StartGame();
    RunSeconds(1.0);
    gm.LevelFinish(true);
    // Take empties the record, so the comparison after NextLevel sees that call's events and none
    // from playing the level.
    events.Take();
    gm.NextLevel();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"PrepareLevel", "PrepareLevel"}));

    // PlayAgain from the level-won page raises it once.
    gm.StartGame();
    RunSeconds(1.0);
    gm.LevelFinish(true);
    events.Take();
    gm.PlayAgain();
    EXPECT_EQ(events.Take(), std::vector<std::string>{"PrepareLevel"});

    // Back on the menu without playing: prepared already, so only NextLevel's own raise.
    gm.SkipLevel();
    EXPECT_EQ(events.Count("PrepareLevel"), 1);
    events.Take();
    gm.DEBUGlevel();
    gm.Prepare();
    EXPECT_EQ(events.Count("PrepareLevel"), 2);

    events.Take();
    gm.StartGame();
    // The event named NextLevel marks the start of play. The method of that name raised
    // PrepareLevel above, so the two are easily mixed up.
    EXPECT_EQ(events.Take(), std::vector<std::string>{"NextLevel"});
}

TEST_F(GameManagerTest, LevelFinishCountsOnlyOncePerPlayedLevel) {
    GameManager& gm = MakeManager();
    GameEventRecorder events;
    // The second of waiting rules out the half-second limit as the reason for the refusal: what
    // stops LevelFinish here is that no level is running.
    RunSeconds(1.0);
    gm.LevelFinish(true);
    EXPECT_TRUE(events.events.empty()) << "no level is being played on the main menu";

    gm.StartGame();
    events.Take();
    RunSeconds(1.0);
    gm.LevelFinish(false);
    // The second result contradicts the first and is dropped, since the first call has already
    // ended the level.
    gm.LevelFinish(true);
    EXPECT_EQ(events.Count("LevelEnd"), 1);

    // A new level within half a second of the last end: its end is taken for the same one.
    gm.PlayAgain();
    gm.StartGame();
    events.Take();
    // The clock runs from the last accepted end. At 0.3 s the call is refused and the level goes
    // on, with gameOver still false; after another 0.3 s the total is 0.6 s and the same call is
    // accepted.
    RunSeconds(0.3);
    gm.LevelFinish(true);
    EXPECT_TRUE(events.events.empty());
    EXPECT_FALSE(gm.gameOver);
    RunSeconds(0.3);
    gm.LevelFinish(true);
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"LevelEnd", "LevelWin"}));
    EXPECT_NEAR(gm.endTimer, ty::Time::Now(), 1e-6);
}

TEST_F(GameManagerTest, TheFailCounterCountsAfterTheFailAndClearsBeforeTheWin) {
    GameManager& gm = MakeManager();
    // The handlers note the counter and the page at the moment each event is raised, which shows
    // the order of steps inside LevelFinish and not just its final state.
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        seen.push_back(std::string(what) + " counter=" + std::to_string(gm.levelFailCounter) +
                       " page=" + (gm.GameOverCanvas->IsActive() ? "over" : "other"));
    };
    GameManager::OnLevelEnd.Add(this, [&] { note("end"); });
    GameManager::OnLevelFail.Add(this, [&] { note("fail"); });
    GameManager::OnLevelWin.Add(this, [&] { note("win"); });
    // Two losses and a win give the trace below. A loss raises the counter after the fail event, 0
    // to 1 and then 1 to 2, and the game-over page also comes after that event. On the win, the
    // end event still reads 2 and the win event already reads 0.
    for (bool win : {false, false, true}) {
        gm.StartGame();
        RunSeconds(1.0);
        gm.LevelFinish(win);
        note("after");
        gm.PlayAgain();
    }
    // The events are static and the handlers refer to local variables, so they must be removed
    // before the test returns; a later raise would otherwise reach dead objects.
    for (auto* e : {&GameManager::OnLevelEnd, &GameManager::OnLevelFail, &GameManager::OnLevelWin})
        e->Remove(this);
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "end counter=0 page=other", "fail counter=0 page=other", "after counter=1 page=over",
                  "end counter=1 page=other", "fail counter=1 page=other", "after counter=2 page=over",
                  "end counter=2 page=other", "win counter=0 page=other", "after counter=0 page=other"}));
}

TEST_F(GameManagerTest, CoinIconsWrapAndZeroCoinsRaiseNothing) {
    GameManager& gm = MakeManager();
    GameEventRecorder events;
    gm.OnCoinCollect(0, true);
    EXPECT_EQ(gm.currentLevelCoins, 0);
    EXPECT_TRUE(events.events.empty());
    // A call with zero coins and the icon flag set still reveals an icon, although it adds nothing
    // and raises nothing. It therefore uses up the first of the ten places.
    EXPECT_TRUE(gm.coinImages[0]->IsActive());
    for (int i = 1; i < 10; ++i)
        gm.OnCoinCollect(1, true);
    EXPECT_EQ(events.Count("CollectCoin"), 9);
    EXPECT_EQ(gm.currentLevelCoins, 9);
    // That makes ten reveals, one from the zero call and nine from the loop. With all icons hidden
    // again, the next reveal shows where the index wraps: position 10 in a list of ten is icon 0.
    for (auto& icon : gm.coinImages)
        icon->SetActive(false);
    gm.OnCoinCollect(2, true);  // the eleventh reveal
    EXPECT_TRUE(gm.coinImages[0]->IsActive());
    EXPECT_FALSE(gm.coinImages[1]->IsActive());
    EXPECT_EQ(gm.currentLevelCoins, 11);
    // Without the icon flag the coins are added but the index stays at 11. The total goes from 11
    // to 16, and the last coin below makes it 17.
    gm.OnCoinCollect(5, false);
    EXPECT_EQ(gm.coinIndex, 11);

    gm.coinImages.clear();
    gm.OnCoinCollect(1, true);  // no icons configured: nothing to show, still counted
    EXPECT_EQ(gm.currentLevelCoins, 17);
}

TEST_F(GameManagerTest, CoinsAfterTheLevelEndedKnockTheHand) {
    GameManager& gm = MakeManager();
    gm.StartGame();
    gm.OnCoinCollect(1, false);
    EXPECT_EQ(haptics_->UnfeltCount(), 0) << "no haptics while the level runs";
    RunSeconds(1.0);
    gm.LevelFinish(true);
    // Coins knock once the level has ended, so the same call that gave nothing during play now
    // counts one impact. A call with zero coins stays silent even then.
    gm.OnCoinCollect(1, false);
    EXPECT_EQ(haptics_->UnfeltCount(), 1);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Debug, "haptics: rigid impact"));
    gm.OnCoinCollect(0, false);
    EXPECT_EQ(haptics_->UnfeltCount(), 1);
}

TEST_F(GameManagerTest, TheMultiplierKeepsTheLevelsBestUntilTheMainMenu) {
    GameManager& gm = MakeManager();
    gm.StartGame();
    gm.SetMultiply(3);
    // A lower value does not replace a higher one, so 3 survives the 2. Returning to the main menu
    // resets it to 0, which lets the next level begin with any value.
    gm.SetMultiply(2);
    EXPECT_EQ(gm.lvlMultiplier, 3);
    gm.PlayAgain();
    EXPECT_EQ(gm.lvlMultiplier, 0);
}

TEST_F(GameManagerTest, TheVibrationSwitchDrivesTheHapticsSwitch) {
    GameManager& gm = MakeManager();
    // The call flips the current state and takes no argument. Switching off plays nothing, so the
    // count stays 0; switching on must enable the haptics before the preset, or the preset would
    // not be counted.
    gm.OnNoVibration();
    EXPECT_FALSE(gm.vibration);
    EXPECT_FALSE(haptics_->IsEnabled());
    EXPECT_EQ(haptics_->UnfeltCount(), 0);
    gm.OnNoVibration();
    EXPECT_TRUE(gm.vibration);
    EXPECT_TRUE(haptics_->IsEnabled());
    EXPECT_EQ(haptics_->UnfeltCount(), 1) << "switching on plays the success preset";
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Debug, "haptics: success"));
}

TEST_F(GameManagerTest, ChangeSoundFlipsTheMasterVolumeAtOneHalf) {
    GameManager& gm = MakeManager();
    struct Case {
        float before, after;
    };
    // The middle pair fixes the border: 0.49 still counts as off and goes to full volume, while
    // exactly 0.5 counts as on and goes to 0. The results are exactly 0 or 1, so they can be
    // compared without a tolerance.
    for (Case c : {Case{0.0f, 1.0f}, Case{0.49f, 1.0f}, Case{0.5f, 0.0f}, Case{1.0f, 0.0f}}) {
        ty::Audio::SetMasterVolume(c.before);
        gm.ChangeSound();
        EXPECT_EQ(ty::Audio::MasterVolume(), c.after) << "from " << c.before;
    }
}

}  // namespace

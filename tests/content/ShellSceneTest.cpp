/*
 * Plays the shell scene headless through its own buttons and checks what the player would see. The
 * fixture adds the UI, a silent audio system and local services, and its helpers find objects by
 * name and press at their centres, so a tap takes the ordinary input path. Results are read back
 * from labels, the game manager and the games service. The scene has to be loaded before anything
 * is looked up, and the steps within a test build on one another: coins become the best score, and
 * a win raises the level.
 */
#include <string_view>

#include "content/BuildList.h"
#include "content/LeaderboardPanel.h"
#include "content/ServiceSettings.h"
#include "content/ShellScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/LocalGamesService.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/HighScore.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/GameManager.h"
#include "support/EngineTest.h"

namespace {

class ShellSceneTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::UiSystem>();
        ty::AudioOptions audio;
        audio.silent = true;
        engine.AddSystem<ty::AudioSystem>(audio);
        auto& hub = engine.AddSystem<ty::ServiceHub>();
        ty::DesktopHapticsOptions haptics;
        haptics.useControllers = false;
        hub.Emplace<ty::Haptics, ty::DesktopHaptics>(haptics);
        ty::LocalGamesServiceOptions games;
        games.showPanel = content::ShowLeaderboardPanel;  // as EnsureServices gives it
        // Kept so the tests can question the service directly; the hub owns it.
        games_ = &hub.Emplace<ty::GamesService, ty::LocalGamesService>(games);
    }

    // Inactive objects are found too, so a closed page can be checked with IsActive(). Templates
    // are passed over, and `widget` narrows the search to objects with a UI rectangle, which Tap
    // needs to know where to press.
    static ty::SceneObject& Named(std::string_view name, bool widget = false) {
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && (!widget || o->Get<ty::UiRect>()))
                return *o;
        }
        ADD_FAILURE() << "no object named " << name;
        static ty::SceneObject* none = nullptr;
        return *none;
    }
    static std::string TextOf(std::string_view name) { return Named(name).Get<ty::TextLabel>()->Text(); }

    void Tap(std::string_view name) {
        const ty::Vec2 at = Named(name, true).Get<ty::UiRect>()->ScreenRect().Center();
        // Press and release each get a frame of their own, so the UI sees the button go down and
        // then up.
        Input().PressAt(at);
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    }
    void TapEmptySpace() {
        // This point has to stay clear of every button, because a press on one would not start the
        // level.
        Input().PressAt({270, 600});
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    }

    ty::LocalGamesService* games_ = nullptr;
};

TEST_F(ShellSceneTest, IsInTheBuildList) {
    content::RegisterScenes();
    EXPECT_GE(GetEngine().GetScenes().IndexOf("shell"), 0);
}

TEST_F(ShellSceneTest, ThePagesCanBeDrivenByHand) {
    LoadScene(content::BuildShellScene, "shell");
    RunFrames(3);
    GameManager& gm = *GameManager::Instance;
    EXPECT_TRUE(Named("Main menu").IsActive());
    EXPECT_TRUE(games_->IsSignedIn());

    // A press on the leaderboard button opens the board and does not start the level.
    Tap("Leaderboard");
    EXPECT_EQ(games_->BoardsShown(), 1);
    EXPECT_TRUE(games_->IsBoardShowing());
    // Nothing has been scored yet, so the board lists the local player with 0.
    EXPECT_EQ(TextOf("Entry"), "1.  Local player   0");
    Tap("Close");
    RunFrames(1);
    EXPECT_FALSE(games_->IsBoardShowing());
    // Before a run starts gameOver is true, so this shows that neither tap began the level.
    EXPECT_TRUE(gm.gameOver);

    TapEmptySpace();
    EXPECT_FALSE(gm.gameOver);
    EXPECT_TRUE(Named("Progress").IsActive());

    for (int i = 0; i < 3; ++i)
        Tap("Coin");
    EXPECT_EQ(TextOf("Wallet"), "3");
    EXPECT_EQ(TextOf("Run score"), "3");
    EXPECT_EQ(gm.currentLevelCoins, 3);
    Tap("End run");
    EXPECT_EQ(KestroGames::HighScore::Instance->highScore, 3);
    // Time for the labels to catch up: the best score then shows the 3 coins and the run score is
    // back at 0.
    RunSeconds(1.0);
    EXPECT_EQ(TextOf("Best score"), "3");
    EXPECT_EQ(TextOf("Run score"), "0");
    // The score must be under the id from the shipped settings. at() throws on an empty board,
    // which fails the test.
    EXPECT_EQ(games_->ReadBoard(content::LoadServiceSettings().leaderboardId).at(0).score, 3);

    Tap("Win");
    EXPECT_TRUE(Named("Level won").IsActive());
    EXPECT_EQ(TextOf("Level text"), "Level 1");
    Tap("Next level");
    EXPECT_TRUE(Named("Main menu").IsActive());
    // The page named the level just won, 1, while the saved level has moved on to 2.
    EXPECT_EQ(KestroGames::Player::Instance->GetLevel(), 2);

    TapEmptySpace();
    RunSeconds(1.0);
    Tap("Fail");
    EXPECT_TRUE(Named("Game over").IsActive());
    Tap("Play again");
    EXPECT_TRUE(Named("Main menu").IsActive());
}

TEST_F(ShellSceneTest, TheSettingsTogglesSwitchSoundAndVibration) {
    LoadScene(content::BuildShellScene, "shell");
    RunFrames(3);
    GameManager& gm = *GameManager::Instance;
    Tap("Settings");
    EXPECT_TRUE(Named("Settings menu").IsActive());
    RunFrames(10);  // the toggles pop in
    Tap("Vibration off");
    EXPECT_FALSE(gm.vibration);
    // This toggle works the other way round: switched on, it means vibration is off.
    EXPECT_TRUE(gm.vibrationButton->IsOn());
    Tap("Sound");
    EXPECT_EQ(ty::Audio::MasterVolume(), 0.0f);
    Tap("Sound");
    EXPECT_EQ(ty::Audio::MasterVolume(), 1.0f);
    Tap("Settings");
    EXPECT_FALSE(Named("Settings menu").IsActive());
    EXPECT_TRUE(gm.gameOver) << "settings presses never start the level";
}

}  // namespace

/*
 * Builds the playable shell in one call: services and systems first, then a canvas with its page
 * layers, then the profile, score and game manager objects, and the buttons that drive them. Three
 * root objects stay inactive while references are filled in and are switched on at the end, the
 * game manager last. After that control runs from a button's or toggle's callback into the
 * manager, the profile or the score, through Refs that are tested at each press. The pages
 * themselves start hidden and are handed to the game manager.
 */
#include "content/ShellScene.h"

#include <string>

#include "content/GameAnalytics.h"
#include "content/ServiceSettings.h"
#include "content/UiKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/HighScore.h"
#include "game/LeaderboardManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/ConfigButton.h"
#include "game/Template/Configbtn.h"
#include "game/Template/GameManager.h"
#include "game/Template/LevelWinPage.h"
#include "game/Template/TapToPlay.h"
#include "game/Template/UpdateProgressBar.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

constexpr int kCoinIcons = 10;
using ui::Box;
using ui::kButton;
using ui::kCoin;
using ui::kPanel;
using ui::kText;
using ui::Label;
using ui::MakeButton;
// The progress tracker walks this far towards the end marker per coin button press.
constexpr float kTrackerStep = 1.0f;
// Ten steps of kTrackerStep cover the track, the same number as there are coin icons.
constexpr float kTrackLength = 10.0f;

// Spins its object while enabled: the best-score text's animator during the spiral.
class SpinWhileEnabled : public ty::Component {
  public:
    // Two full turns a second; a frame of 0.01 s turns the object by 7.2 degrees.
    float degreesPerSecond = 720.0f;
    void OnFrame() override { GetTransform().Rotate(Vec3(0, 0, 1), degreesPerSecond * ty::Time::Delta()); }
    // Puts the object upright again, or the text would stay at whatever angle the last frame left
    // it and the next spin would start from there.
    void OnDisabled() override { GetTransform().SetLocalRotation(ty::IdentityRotation()); }
};

// A layer covering the whole canvas; its backdrop lets presses through to the tap layer.
ty::SceneObject& Layer(ty::Transform& parent, std::string name, Vec4 color) {
    ty::SceneObject& o = ty::SceneObject::Create(std::move(name), &parent);
    // Anchors at opposite corners with a zero size make the layer stretch with its parent, so it
    // needs no fixed measurements.
    o.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    ty::Image& backdrop = o.Add<ty::Image>();
    backdrop.color = color;
    backdrop.raycastTarget = false;
    // Layers are made hidden; a page shows only once something activates it.
    o.SetActive(false);
    return o;
}

// Builds a row with a box, a mark inside the box and a caption, and puts the Toggle on the row
// itself, so the whole 420 by 110 area belongs to the control and not just the small box.
ty::Toggle& MakeToggle(ty::Transform& parent, std::string name, std::string_view text, Vec2 position,
                       bool on) {
    ty::SceneObject& o = Box(parent, name, Vec2(0.5f), position, Vec2(420, 110));
    o.Add<ty::Image>().color = kPanel;
    ty::SceneObject& box = Box(o.GetTransform(), name + " box", Vec2(0.0f, 0.5f), Vec2(70, 0), Vec2(70));
    box.Add<ty::Image>().color = Vec4(1.0f);
    ty::SceneObject& check = Box(box.GetTransform(), name + " check", Vec2(0.5f), Vec2(0.0f), Vec2(46));
    ty::Image& mark = check.Add<ty::Image>();
    mark.color = kButton;
    // The mark lies on top of the box and must not take presses meant for the toggle.
    mark.raycastTarget = false;
    Label(o.GetTransform(), name + " text", text, Vec2(0.5f), Vec2(50, 0), Vec2(300, 100), 44.0f);
    ty::Toggle& toggle = o.Add<ty::Toggle>();
    toggle.checkmark = &mark;
    // Sets the starting state without reporting it as a change.
    toggle.SetIsOnWithoutNotify(on);
    // BuildShellScene collects this component from the toggle's object for the settings button's
    // list, so a toggle made without it would have no entry there.
    o.Add<Configbtn>();
    return toggle;
}

// Adds only what is absent, so building the scene again in the same engine does not double a
// system.
void EnsureShellSystems(ty::Engine& engine) {
    if (!engine.GetSystem<ty::UiSystem>())
        engine.AddSystem<ty::UiSystem>();
    if (!engine.GetSystem<ty::AudioSystem>())
        engine.AddSystem<ty::AudioSystem>();
}

}  // namespace

// Needs a current engine, and has to be called outside a frame's system walk because it may add
// systems. The steps depend on each other: settings before services, labels before the components
// that point at them, activation at the very end.
void BuildShellScene() {
    ty::Engine& engine = ty::Engine::Current();
    const ServiceSettings settings = LoadServiceSettings();
    EnsureServices(engine, settings);
    EnsureShellSystems(engine);
    // Comes after EnsureServices, so an analytics service is in the hub by now.
    EnsureAnalytics(settings);

    // Everything is wired up while inactive, so every component wakes configured.
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Shell canvas");
    ty::SceneObject& root = canvas.GetObject();
    root.SetActive(false);
    ty::Transform& ui = root.GetTransform();

    // Pages first, so the wallet, the scores and the settings are drawn over them.
    ty::SceneObject& menu = Layer(ui, "Main menu", kPanel);
    ty::SceneObject& tap = Layer(ui, "Tap to play", Vec4(0.0f));
    ty::SceneObject& play = Layer(ui, "Progress", Vec4(0.0f));
    ty::SceneObject& won = Layer(ui, "Level won", kPanel);
    ty::SceneObject& over = Layer(ui, "Game over", kPanel);

    // Groups the objects that have no place on the canvas under one inactive parent, so a single
    // call at the end switches them all on.
    ty::SceneObject& logic = ty::SceneObject::Create("Shell logic");
    logic.SetActive(false);
    ty::Transform& world = logic.GetTransform();

    // Profile and scores.
    auto& player = ty::SceneObject::Create("Player", &world).Add<KestroGames::Player>();
    player.level = 1;
    // The three counters share the top edge through their anchors: (0, 1) is the left corner,
    // (0.5, 1) the middle and (1, 1) the right corner. Offsets count from the anchor, hence the
    // negative x of the best score.
    player.moneyText = &Label(ui, "Wallet", "0", Vec2(0.0f, 1.0f), Vec2(200, -90), Vec2(340, 100), 64.0f);
    Label(ui, "Wallet caption", "coins", Vec2(0.0f, 1.0f), Vec2(200, -160), Vec2(340, 60), 34.0f);

    auto& highScore = ty::SceneObject::Create("High score", &world).Add<KestroGames::HighScore>();
    highScore.scoreText = &Label(ui, "Run score", "0", Vec2(0.5f, 1.0f), Vec2(0, -90), Vec2(300, 100), 72.0f);
    Label(ui, "Run caption", "run", Vec2(0.5f, 1.0f), Vec2(0, -160), Vec2(300, 60), 34.0f);
    highScore.highscoreUItext =
        &Label(ui, "Best score", "0", Vec2(1.0f, 1.0f), Vec2(-200, -90), Vec2(340, 100), 64.0f);
    Label(ui, "Best caption", "best", Vec2(1.0f, 1.0f), Vec2(-200, -160), Vec2(340, 60), 34.0f);
    ty::SceneObject& flyStart = Box(ui, "Best flight start", Vec2(0.5f), Vec2(0, 300), Vec2(10));
    // An empty box that serves only as a position. It is measured from the centre while the best
    // score is measured from the top right corner, yet on a canvas of 1080 by 1920 units both
    // meet: 540 - 200 = 340 and 960 - 90 = 870. Move one and the other has to follow.
    ty::SceneObject& flyEnd = Box(ui, "Best flight end", Vec2(0.5f), Vec2(340, 870), Vec2(10));
    ty::SceneObject& animator = Box(ui, "Best animator", Vec2(0.5f), Vec2(0.0f), Vec2(10));
    highScore.highScoreAnimator = &animator.Add<SpinWhileEnabled>();
    // Switched off at once, so nothing turns until the component is enabled. The flying text is a
    // child of this object and turns with it.
    highScore.highScoreAnimator->SetEnabled(false);
    highScore.highscoreText =
        &Label(animator.GetTransform(), "Flying best", "", Vec2(0.5f), Vec2(0.0f), Vec2(400, 140), 96.0f);
    highScore.startPos = &flyStart.GetTransform();
    highScore.attractorTransform = &flyEnd.GetTransform();
    highScore.targetScale = Vec3(0.6f, 0.6f, 1.0f);

    auto& leaderboard = ty::SceneObject::Create("Leaderboard manager", &world).Add<LeaderboardManager>();
    leaderboard.configuredLeaderBoardId = settings.leaderboardId;

    // The game manager and its pages.
    ty::SceneObject& managerObject = ty::SceneObject::Create("Game manager");
    // Kept out of the logic group so that it can be switched on by itself, after everything it
    // points at.
    managerObject.SetActive(false);
    GameManager& gm = managerObject.Add<GameManager>();
    // The callbacks below live longer than this function, so they hold copies of this Ref and test
    // it at each press rather than capture the local reference.
    ty::Ref<GameManager> game(&gm);

    Label(menu.GetTransform(), "Title", "Tumbleyard", Vec2(0.5f), Vec2(0, 300), Vec2(900, 200), 120.0f);
    ty::Button& boardButton = MakeButton(menu.GetTransform(), "Leaderboard", "Leaderboard", Vec2(0.5f),
                                         Vec2(0, -400), Vec2(460, 120));
    boardButton.onClick.Add(&leaderboard, [board = ty::Ref<LeaderboardManager>(&leaderboard)] {
        if (board)
            board->ShowLeaderboardUI();
    });

    Label(tap.GetTransform(), "Tap hint", "Tap to play", Vec2(0.5f), Vec2(0, 0), Vec2(800, 120), 64.0f);
    // The layer fills the screen on which buttons such as Leaderboard and Settings also lie, so
    // presses on widgets must not count as the tap that starts play.
    tap.Add<TapToPlay>().ignorePressesOnWidgets = true;

    ty::SceneObject& track =
        Box(play.GetTransform(), "Progress track", Vec2(0.5f, 1.0f), Vec2(0, -250), Vec2(800, 40));
    track.Add<ty::Image>().color = kPanel;
    ty::SceneObject& fillObject =
        Box(track.GetTransform(), "Progress fill", Vec2(0.5f), Vec2(0.0f), Vec2(800, 40));
    ty::Image& fill = fillObject.Add<ty::Image>();
    fill.color = kButton;
    fill.fill = ty::ImageFill::Horizontal;
    fill.fillAmount = 0.0f;
    // The bar measures a walker against the level's end marker; the coin button moves the walker.
    ty::SceneObject& marker = ty::SceneObject::Create("Level end", &world);
    // No reference to the marker is handed to the progress component here; the tag is the link
    // between the two.
    marker.SetTag(UpdateProgressBar::kEndMarkerTag);
    marker.GetTransform().SetPosition(Vec3(0, 0, kTrackLength));
    ty::SceneObject& walker = ty::SceneObject::Create("Progress walker", &world);
    auto& progress = walker.Add<UpdateProgressBar>();
    progress.progressFillbar = &fill;
    // Centres run from -405 to -405 + 90 * 9 = 405, so the row is symmetrical, and icons 60 wide
    // leave gaps of 30. They are pushed from left to right, all hidden.
    for (int i = 0; i < kCoinIcons; ++i) {
        ty::SceneObject& icon = Box(play.GetTransform(), "Coin icon", Vec2(0.5f, 1.0f),
                                    Vec2(-405 + 90 * float(i), -340), Vec2(60));
        icon.Add<ty::Image>().color = kCoin;
        icon.SetActive(false);
        gm.coinImages.push_back(&icon);
    }
    ty::Ref<KestroGames::Player> profile(&player);
    ty::Ref<KestroGames::HighScore> score(&highScore);
    ty::Ref<ty::Transform> walkerTransform(&walker.GetTransform());
    // One press feeds four things: the wallet, the run score, the manager's coin count and the
    // walker. Each Ref is tested separately, so losing one does not stop the others. Ten presses
    // move the walker 10 units, as far as the marker lies from the origin.
    MakeButton(play.GetTransform(), "Coin", "+1 coin", Vec2(0.5f, 0.0f), Vec2(-200, 420))
        .onClick.Add(&gm, [game, profile, score, walkerTransform] {
            if (profile)
                profile->ChangeMoney(1, true);
            if (score)
                score->AddScore(1);
            if (game)
                game->OnCoinCollect(1, true);
            if (walkerTransform)
                walkerTransform->Translate(Vec3(0, 0, kTrackerStep), ty::Space::World);
        });
    // Goes to the score alone; the game manager is not told, so this button does not finish the
    // level as Win and Fail do.
    MakeButton(play.GetTransform(), "End run", "End run", Vec2(0.5f, 0.0f), Vec2(200, 420))
        .onClick.Add(&gm, [score] {
            if (score)
                score->ResetScore();
        });
    MakeButton(play.GetTransform(), "Win", "Win", Vec2(0.5f, 0.0f), Vec2(-200, 260)).onClick.Add(&gm, [game] {
        if (game)
            game->LevelFinish(true);
    });
    MakeButton(play.GetTransform(), "Fail", "Fail", Vec2(0.5f, 0.0f), Vec2(200, 260))
        .onClick.Add(&gm, [game] {
            if (game)
                game->LevelFinish(false);
        });

    auto& page = won.Add<LevelWinPage>();
    page.player = &player;
    page.levelText =
        &Label(won.GetTransform(), "Level text", "", Vec2(0.5f), Vec2(0, 420), Vec2(800, 140), 96.0f);
    // Each turn adds one sprite, one fill bar and one sparkle, so the same index means the same
    // step in all three lists. The bars are centred at -270, -90, 90 and 270, and the sparkles
    // start hidden 60 units above them.
    for (int i = 0; i < 4; ++i) {
        page.levelImages.push_back(ty::Sprite{.name = "course " + std::to_string(i + 1)});
        ty::SceneObject& step =
            Box(won.GetTransform(), "Step", Vec2(0.5f), Vec2(-270 + 180 * float(i), 150), Vec2(150, 40));
        ty::Image& stepFill = step.Add<ty::Image>();
        stepFill.color = kCoin;
        stepFill.fill = ty::ImageFill::Horizontal;
        page.fillImages.push_back(&stepFill);
        ty::SceneObject& sparkle =
            Box(won.GetTransform(), "Sparkle", Vec2(0.5f), Vec2(-270 + 180 * float(i), 210), Vec2(40));
        sparkle.Add<ty::Image>().color = Vec4(1.0f);
        sparkle.SetActive(false);
        page.particles.push_back(&sparkle);
    }
    ty::SceneObject& current =
        Box(won.GetTransform(), "Current course", Vec2(0.5f), Vec2(-200, -80), Vec2(200));
    page.currentLevelImage = &current.Add<ty::Image>();
    ty::SceneObject& next = Box(won.GetTransform(), "Next course", Vec2(0.5f), Vec2(200, -80), Vec2(200));
    page.nextLevelImage = &next.Add<ty::Image>();
    // Tinted to 60 percent grey, which sets the coming course apart from the current one beside
    // it.
    page.nextLevelImage->color = Vec4(0.6f, 0.6f, 0.6f, 1.0f);
    // The shell stands in for the course progression: the next level is one more.
    MakeButton(won.GetTransform(), "Next level", "Next level", Vec2(0.5f), Vec2(0, -400))
        .onClick.Add(&gm, [game, profile] {
            // The level is stored before the manager moves on, so NextLevel already finds the new
            // number: from level 1 the profile holds 2 when it is called.
            if (profile)
                profile->SetLevel(profile->level + 1);
            if (game)
                game->NextLevel();
        });

    Label(over.GetTransform(), "Game over text", "Try again?", Vec2(0.5f), Vec2(0, 200), Vec2(800, 140),
          96.0f);
    // Leaves the profile's level alone, unlike the Next level button, so the same level is tried
    // again.
    MakeButton(over.GetTransform(), "Play again", "Play again", Vec2(0.5f), Vec2(0, -400))
        .onClick.Add(&gm, [game] {
            if (game)
                game->PlayAgain();
        });

    // The settings button and its menu, drawn over every page.
    ty::SceneObject& settingsMenu =
        Box(ui, "Settings menu", Vec2(1.0f, 1.0f), Vec2(-260, -460), Vec2(460, 260));
    settingsMenu.SetActive(false);
    ty::Toggle& sound = MakeToggle(settingsMenu.GetTransform(), "Sound", "Sound", Vec2(0, 60), true);
    // Reads the other way round from Sound: ticked means no vibration, so it starts unticked where
    // Sound starts ticked.
    ty::Toggle& vibrationOff =
        MakeToggle(settingsMenu.GetTransform(), "Vibration off", "No vibration", Vec2(0, -60), false);
    // The toggle's new value is dropped, as ChangeSound takes no argument; each change of the
    // toggle makes exactly one call. The vibration toggle works the same way.
    sound.onValueChanged.Add(&gm, [game](bool) {
        if (game)
            game->ChangeSound();
    });
    vibrationOff.onValueChanged.Add(&gm, [game](bool) {
        if (game)
            game->OnNoVibration();
    });
    ty::Button& settingsButton =
        MakeButton(ui, "Settings", "Settings", Vec2(1.0f, 1.0f), Vec2(-200, -270), Vec2(300, 100));
    ConfigButton& config = settingsButton.GetObject().Add<ConfigButton>();
    config.configMenu = &settingsMenu;
    config.buttons = {sound.GetObject().Get<Configbtn>(), vibrationOff.GetObject().Get<Configbtn>()};
    settingsButton.onClick.Add(&config, [c = ty::Ref<ConfigButton>(&config)] {
        if (c)
            c->ToggleConfig();
    });

    gm.MainMenuCanvas = &menu;
    gm.progressCanvas = &play;
    gm.LevelwinCanvas = &won;
    gm.GameOverCanvas = &over;
    gm.TapToPlay = &tap;
    gm.configBtn = &config;
    gm.vibrationButton = &vibrationOff;

    // The order matters: first the canvas with its labels, then the profile and scores that write
    // to them, and the manager last, when all it refers to is in place. The layers stay hidden, as
    // each was switched off on its own.
    root.SetActive(true);
    logic.SetActive(true);
    managerObject.SetActive(true);
}

}  // namespace content

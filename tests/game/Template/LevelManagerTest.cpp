// The way to the next course: when the button shows and can be pressed, the pointer drawn to it once, and
// what moving on does to the wallet, the stored course level and the scene that opens.
#include "game/Template/LevelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/Economy/ProductionManager.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/ClickOutsideHandler.h"
#include "game/Template/HighlightButton.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::LevelManager;
using KestroGames::Player;
using KestroGames::ProductionManager;

// The cases use 999 as the last amount that is too little and this value itself as enough, which
// fixes the comparison as "at least".
constexpr int kPrice = 1000;

// One course's level parts: a wallet, machine groups of one machine each, the level manager with its
// button, menu and markers, and the highlight pointer.
struct LevelParts {
    // The scene owns these objects. Each Build fills the pointers in again, so a pointer copied
    // out before a restart or a scene load must not be used after it.
    Player* player = nullptr;
    ProductionManager* production = nullptr;
    LevelManager* manager = nullptr;
    ty::SceneObject* pointer = nullptr;

    // Makes one group for each entry in levels, holding a single machine at that level; an empty
    // list gives a course without machines. The root stays inactive until the end, so the player,
    // the production and the level manager wake with their fields filled.
    void Build(float money, const std::vector<int>& levels) {
        ty::SceneObject& root = ty::SceneObject::Create("course");
        root.SetActive(false);
        player = &ty::SceneObject::Create("player", &root.GetTransform()).Add<Player>();
        player->money = money;
        production = &ty::SceneObject::Create("production", &root.GetTransform()).Add<ProductionManager>();
        for (const int level : levels) {
            KestroGames::Unlockable group;
            group.productionSettings.maxLevel = 100;
            group.production.resize(1);
            group.Setup();
            group.production[0].level = level;
            // The list takes a copy of the group, so the machine's level has to be set before this
            // line. SetProductions follows after the loop, when the list no longer grows and its
            // groups stay where they are in memory.
            production->unlockables.push_back(group);
        }
        production->SetProductions();

        // The highlighter, the button canvas and the menu are outside the inactive root, so they
        // are live before the level manager wakes.
        ty::SceneObject& highlighter = ty::SceneObject::Create("highlighter");
        pointer = &ty::SceneObject::Create("pointer", &highlighter.GetTransform());
        pointer->SetActive(false);
        highlighter.Add<HighlightButton>().highlight = pointer;

        ty::SceneObject& buttonCanvas = ty::SceneObject::Create("next course canvas");
        ty::SceneObject& menu = ty::SceneObject::Create("menu");
        ty::SceneObject& button = ty::SceneObject::Create("move", &menu.GetTransform());
        manager = &ty::SceneObject::Create("level manager", &root.GetTransform()).Add<LevelManager>();
        manager->price = kPrice;
        manager->nextLevelCanvas = &buttonCanvas;
        manager->menu = &menu;
        manager->nextLevelButton = &button.Add<ty::Button>();
        manager->available = &ty::SceneObject::Create("available", &menu.GetTransform());
        manager->notAvailable = &ty::SceneObject::Create("not available", &menu.GetTransform());
        manager->hintText = &ty::SceneObject::Create("hint", &menu.GetTransform()).Add<ty::TextLabel>();
        manager->priceText = &ty::SceneObject::Create("price", &menu.GetTransform()).Add<ty::TextLabel>();
        root.SetActive(true);
    }

    ty::Button& Button() const { return *manager->nextLevelButton; }
    // An empty reference counts as not shown, so a missing object fails an expectation instead of
    // crashing the test.
    bool Shown(const ty::Ref<ty::SceneObject>& o) const { return o && o->IsActive(); }
};

class LevelManagerTest : public ty::testing::EngineTest {
  protected:
    // The frame lets the level manager do its start-up work, which sets the texts, closes the menu
    // and decides whether the button shows.
    LevelParts& Build(float money, const std::vector<int>& levels) {
        parts_.Build(money, levels);
        RunFrames(1);
        return parts_;
    }
    LevelParts parts_;
};

TEST_F(LevelManagerTest, TheButtonAndMarkersFollowTheWalletAndTheMachines) {
    struct Case {
        const char* what;
        float money;
        std::vector<int> levels;
        bool interactable, buttonShown, available, notAvailable;
    };
    // Two conditions are combined here: a wallet of at least the price, and every machine at 49 or
    // more. Both together unlock the button and show the available marker; either one alone is
    // enough to show the button. The other marker follows the machines and not the money, so with
    // 999 and machines at 49 neither marker shows. A course without machines counts as not
    // upgraded.
    const Case cases[] = {
        {"neither", 999, {49, 10}, false, false, false, true},
        {"machines only", 999, {49, 49}, false, true, false, false},
        {"both, every machine one below the hint", kPrice, {49, 49}, true, true, true, false},
        {"both, past the hint", 5000, {50, 80}, true, true, true, false},
        {"money, one machine below", 5000, {49, 48}, false, true, false, true},
        {"money, no machines at all", 5000, {}, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh engine, so that objects and subscriptions from the case before
        // cannot affect it.
        Restart();
        LevelParts& p = Build(c.money, c.levels);
        p.manager->CheckAvailability();
        EXPECT_EQ(p.Button().IsInteractable(), c.interactable);
        EXPECT_EQ(p.Button().GetObject().IsActive(), c.buttonShown);
        EXPECT_EQ(p.Shown(p.manager->available), c.available);
        EXPECT_EQ(p.Shown(p.manager->notAvailable), c.notAvailable);
        // The size check comes first and protects the two index reads in the case with no
        // machines.
        EXPECT_EQ(p.manager->AllUpgrades(), c.levels.size() == 2 && c.levels[0] >= 49 && c.levels[1] >= 49);
    }
}

TEST_F(LevelManagerTest, AMoneyChangeRechecksAndTheTextsAreSetAtTheStart) {
    LevelParts& p = Build(900, {49, 49});
    // The number in the hint is one above the stored level that the check asks for, which is 49.
    EXPECT_EQ(p.manager->hintText->Text(), "Upgrade everything to level 50");
    EXPECT_EQ(p.manager->priceText->Text(), "1.00k");
    EXPECT_FALSE(p.Shown(p.manager->menu)) << "the menu starts closed";
    EXPECT_FALSE(p.Button().IsInteractable());
    // The machines already qualify, so the wallet alone decides: 900 + 100 reaches the price
    // exactly, and taking 1 away gives 999. No call to CheckAvailability is made, so the recheck
    // comes from the money change.
    p.player->ChangeMoney(100, false);
    EXPECT_TRUE(p.Button().IsInteractable()) << "the wallet reached the price";
    p.player->ChangeMoney(-1, false);
    EXPECT_FALSE(p.Button().IsInteractable());
}

TEST_F(LevelManagerTest, TheButtonShowsAtTheStartOrAtTheSecondLook) {
    struct Case {
        int firstLevel;
        int levelBeforeSecondLook;
        bool shownAtStart, shownAfterTwoSeconds;
    };
    // The first machine must have reached level 3 for the button to show; the second stays at 1
    // and does not hold it back. In the third case the level is too low at the start and is found
    // at the second look, while in the last it rises to 2 and is still too low.
    const Case cases[] = {{3, 3, true, true}, {7, 7, true, true}, {2, 3, false, true}, {1, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLevel);
        Restart();
        LevelParts& p = Build(0, {c.firstLevel, 1});
        EXPECT_EQ(p.Shown(p.manager->nextLevelCanvas), c.shownAtStart);
        // The level arrives without an announcement (a store giving back a purchase).
        p.production->unlockables[0].production[0].level = c.levelBeforeSecondLook;
        RunSeconds(LevelManager::kSecondLookSeconds + 0.1);
        EXPECT_EQ(p.Shown(p.manager->nextLevelCanvas), c.shownAfterTwoSeconds);
    }
}

TEST_F(LevelManagerTest, ThePointerComesOnceAtExactlyTheEnablingLevel) {
    struct Case {
        int levelBefore;  // the first machine's level before its upgrade
        bool shownBefore;
        bool highlighted, shownAfter;
    };
    // The pointer needs two things at once: the upgrade lands on level 3 exactly, and the button
    // was hidden just before. A level of 4 shows the button without the pointer, so a skipped
    // level brings no pointer later.
    const Case cases[] = {
        {2, false, true, true},    // reaches 3 exactly while the button is hidden
        {3, false, false, true},   // reaches 4: shown, no pointer
        {2, true, false, true},    // reaches 3 but the button already shows
        {1, false, false, false},  // reaches 2: still too early
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelBefore);
        Restart();
        LevelParts& p = Build(0, {1, 1});
        // The start-up has already decided whether the button shows, so its state is forced here
        // to what the case needs.
        c.shownBefore ? p.manager->ActivateButton() : p.manager->HideButton();
        // Writing the level directly announces nothing. The Upgrade call that follows adds one and
        // is what the level manager reacts to.
        p.production->unlockables[0].production[0].level = c.levelBefore;
        p.production->unlockables[0].production[0].Upgrade();
        EXPECT_EQ(p.pointer->IsActive(), c.highlighted);
        EXPECT_EQ(p.Shown(p.manager->nextLevelCanvas), c.shownAfter);
        EXPECT_FALSE(p.Button().IsInteractable()) << "an upgrade below 49 never opens the way";
        EXPECT_TRUE(p.Shown(p.manager->notAvailable));
    }
}

TEST_F(LevelManagerTest, OpeningTheMenuTakesThePointerAwayAndAnOutsideClickClosesIt) {
    LevelParts& p = Build(0, {2});
    p.production->unlockables[0].production[0].Upgrade();
    // Stops here if the pointer never appeared, because finding it hidden after OpenMenu would
    // then prove nothing.
    ASSERT_TRUE(p.pointer->IsActive());
    p.manager->OpenMenu();
    EXPECT_TRUE(p.Shown(p.manager->menu));
    EXPECT_FALSE(p.pointer->IsActive());
    // The event is raised directly in place of a real click, so just the level manager's reaction
    // is under test.
    KestroGames::ClickOutsideHandler::OnClickOutside.Raise();
    EXPECT_FALSE(p.Shown(p.manager->menu));
}

// The build list of a game with two courses between the start scene and a development scene.
class LevelMoveTest : public ty::testing::EngineTest {
  protected:
    // The scenes get the indexes 0 to 3 in this order, and the tests refer to them by index. Each
    // scene builds a full set of parts when it loads, and money_ is read at that moment, not at
    // registration.
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"start", "course a", "course b", "development"})
            GetEngine().GetScenes().Register(name, [this] { parts_.Build(money_, {49, 49}); });
    }
    // The wallet has to be set before the load, which builds the player from it. The two scene
    // fields are set after the load because each load makes a new level manager.
    void Open(int index, float money) {
        money_ = money;
        GetEngine().GetScenes().LoadNow(index);
        RunFrames(1);
        parts_.manager->firstCourseScene = 1;
        parts_.manager->courseScenes = 2;
    }
    float money_ = 0;
    LevelParts parts_;
};

TEST_F(LevelMoveTest, MovingOnGivesUpTheWholeWalletCountsUpAndOpensTheNextCourse) {
    struct Case {
        int from;
        int storedLevel;
        int opens;
    };
    // After the last course comes the start scene, never the development scene that follows it.
    const Case cases[] = {{1, 0, 2}, {2, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ty::Settings().SetInt(Player::levelkey, c.storedLevel);
        Open(c.from, 5000);
        int moneyEvents = 0;
        Player::OnPlayerMoneyChanged.Add(this, [&moneyEvents] { ++moneyEvents; });
        // The reference is good until the next frame, when the new scene opens and Build replaces
        // the parts. The checks on the wallet therefore come before RunFrames.
        Player& player = *parts_.player;
        parts_.manager->OpenMenu();
        ASSERT_TRUE(parts_.Button().IsInteractable());
        parts_.Button().Click();
        EXPECT_EQ(player.money, 0.0f) << "not 4000: the whole wallet goes";
        // The wallet is emptied without the money event, so its listeners are not run while the
        // course is being left.
        EXPECT_EQ(moneyEvents, 0);
        // The handler refers to a local counter and the event is static, so it is removed before
        // the next scene loads and before the counter goes out of scope.
        Player::OnPlayerMoneyChanged.Remove(this);
        EXPECT_EQ(ty::Settings().GetInt(Player::levelkey), c.storedLevel + 1);
        RunFrames(1);
        EXPECT_EQ(ty::Scenes::ActiveIndex(), c.opens);
    }
}

TEST_F(LevelMoveTest, AWalletBelowThePriceStaysAndLocksTheButton) {
    ty::Settings().SetInt(Player::levelkey, 0);
    Open(1, 999);
    // The call bypasses the button, so it is the method's own price check that refuses. The frame
    // further down gives a scene change time to happen, and the index shows that none did.
    parts_.manager->GoToNextLevel();
    EXPECT_EQ(parts_.player->money, 999.0f);
    EXPECT_EQ(ty::Settings().GetInt(Player::levelkey), 0);
    EXPECT_FALSE(parts_.Button().IsInteractable());
    RunFrames(1);
    EXPECT_EQ(ty::Scenes::ActiveIndex(), 1);
}

TEST(LevelManagerNextScene, TheNextCourseOrTheStartScene) {
    struct Case {
        int running, firstCourse, courses, sceneCount, expected;
    };
    // With the first course at 1 and five courses, the run covers scenes 1 to 5: 4 leads to 5,
    // while 5 and 6 lead to 0. In a list of four scenes the highest index is 3, so 3 leads to 0
    // although the course count would allow 4. An empty list has no scene to open and gives -1.
    const Case cases[] = {
        {1, 1, 5, 9, 2},  {4, 1, 5, 9, 5}, {5, 1, 5, 9, 0},  // the last course goes to the start scene
        {6, 1, 5, 9, 0},                                     // a development scene as well
        {1, 1, 5, 4, 2},  {3, 1, 5, 4, 0},                   // a list shorter than it says
        {2, 1, 0, 3, 0},  {1, 1, 0, 3, 2},                   // no course count: round the whole list
        {0, 1, 5, 0, -1},
    };
    for (const Case& c : cases) {
        // Joins two columns into one number that names the failing case: running scene 4 in a list
        // of 9 prints 409.
        SCOPED_TRACE(c.running * 100 + c.sceneCount);
        EXPECT_EQ(LevelManager::NextSceneIndex(c.running, c.firstCourse, c.courses, c.sceneCount),
                  c.expected);
    }
}

}  // namespace

/*
 * Takes the local games service from a request for the "best" board to what a player would see of
 * it, with an interface system and without one. Each test installs the services, calls ShowBoard,
 * and runs a frame before it looks at the result. The outcome is read from the service itself and,
 * where a panel is expected, from a search by name through the live scene objects.
 */
#include <string_view>

#include "content/ServiceSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LocalGamesService.h"
#include "engine/services/Service.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace {

// The games service the game installs, with or without an interface system beside it.
class LeaderboardPanelTest : public ty::testing::EngineTest {
  protected:
    ty::LocalGamesService& InstallGames(bool withInterface) {
        if (withInterface)
            GetEngine().AddSystem<ty::UiSystem>();
        content::EnsureServices(GetEngine(), content::ServiceSettings{});
        auto* hub = GetEngine().GetSystem<ty::ServiceHub>();
        auto* games = dynamic_cast<ty::LocalGamesService*>(hub->Find<ty::GamesService>());
        EXPECT_NE(games, nullptr);
        return *games;
    }

    static ty::Button* FindButton(std::string_view name) {
        // Templates and objects already marked destroyed can carry the same name, so both are
        // passed over.
        for (ty::SceneObject* o : ty::AllObjects()) {
            if (o->Name() == name && !o->IsTemplate() && !o->IsDestroyed())
                return o->Get<ty::Button>();
        }
        return nullptr;
    }
};

TEST_F(LeaderboardPanelTest, TheInstalledServiceOpensThePanelAndItsCloseButtonShutsIt) {
    ty::LocalGamesService& games = InstallGames(true);
    games.ShowBoard("best");
    RunFrames(1);
    ASSERT_TRUE(games.IsBoardShowing());
    ty::Button* close = FindButton("Close");
    ASSERT_NE(close, nullptr);
    close->Click();
    RunFrames(1);
    EXPECT_FALSE(games.IsBoardShowing());
}

TEST_F(LeaderboardPanelTest, ShowingTheBoardAgainReplacesThePanel) {
    ty::LocalGamesService& games = InstallGames(true);
    games.ShowBoard("best");
    // No frame runs between the two calls, so the replacement has to work within one frame.
    games.ShowBoard("best");
    RunFrames(1);
    int panels = 0;
    for (ty::SceneObject* o : ty::AllObjects())
        panels += o->Name() == "Leaderboard panel" && !o->IsDestroyed();
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(games.IsBoardShowing());
}

TEST_F(LeaderboardPanelTest, WithoutAnInterfaceTheBoardIsOnlyLogged) {
    ty::LocalGamesService& games = InstallGames(false);
    games.ShowBoard("best");
    RunFrames(1);
    // The request is still counted, though no panel came of it.
    EXPECT_EQ(games.BoardsShown(), 1);
    EXPECT_FALSE(games.IsBoardShowing());
}

}  // namespace

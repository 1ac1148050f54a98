/*
 * Wakes a level-won page at a chosen level and reads back what it shows as one line of text. The
 * fixture wires a player, four step bars, four sparkles and four level pictures into the page
 * while it is still hidden. ShowAt then sets the level, shows the page, reads its parts and hides
 * it again, so that the next call triggers a fresh wake. The tests compare that text with a table
 * of levels and look for warnings in the log when pieces are absent.
 */
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/LevelWinPage.h"
#include "support/EngineTest.h"

namespace {

class LevelWinPageTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        player_ = &ty::SceneObject::Create("player").Add<KestroGames::Player>();
        ty::SceneObject& o = ty::SceneObject::Create("level won");
        // Hidden before the component is added, so the page first wakes in ShowAt, with its
        // references already filled in.
        o.SetActive(false);
        page_ = &o.Add<LevelWinPage>();
        page_->player = player_;
        page_->levelText = &ty::SceneObject::Create("level").Add<ty::TextLabel>();
        page_->currentLevelImage = &ty::SceneObject::Create("current").Add<ty::Image>();
        page_->nextLevelImage = &ty::SceneObject::Create("next").Add<ty::Image>();
        for (int i = 0; i < 4; ++i) {
            page_->levelImages.push_back(ty::Sprite{.name = "sprite " + std::to_string(i)});
            page_->fillImages.push_back(&ty::SceneObject::Create("step").Add<ty::Image>());
            page_->particles.push_back(&ty::SceneObject::Create("sparkle"));
        }
    }
    // Shows the page at `level` and describes it: fills, visible particles, current / next picture.
    std::string ShowAt(int level) {
        player_->level = level;
        page_->GetObject().SetActive(true);
        std::string fills, sparks;
        for (size_t i = 0; i < 4; ++i) {
            // A bar filled only partly prints '?', which matches no expected row.
            fills += page_->fillImages[i]->fillAmount == 1.0f   ? '1'
                     : page_->fillImages[i]->fillAmount == 0.0f ? '0'
                                                                : '?';
            sparks += page_->particles[i]->IsActive() ? '*' : '.';
        }
        std::string text = fills + " " + sparks + " " + page_->currentLevelImage->sprite.name + " / " +
                           page_->nextLevelImage->sprite.name + " / " + page_->levelText->Text();
        page_->GetObject().SetActive(false);
        return text;
    }
    KestroGames::Player* player_ = nullptr;
    LevelWinPage* page_ = nullptr;
};

TEST_F(LevelWinPageTest, FillsOneStepPerLevelOfTheGroup) {
    struct Case {
        int level;
        const char* shown;
    };
    // Four levels share a picture. Level 6 is the second of the second group: (6 - 1) / 4 = 1
    // picks sprite 1 with sprite 2 next, and (6 - 1) % 4 = 1 gives one full bar and the sparkle at
    // index 1. Level 13 uses the last picture, so the next one wraps to sprite 0.
    const Case cases[] = {
        {0, "0000 .... sprite 3 / sprite 0 / Level 0"},   {1, "0000 *... sprite 0 / sprite 1 / Level 1"},
        {2, "1000 .*.. sprite 0 / sprite 1 / Level 2"},   {4, "1110 ...* sprite 0 / sprite 1 / Level 4"},
        {5, "0000 *... sprite 1 / sprite 2 / Level 5"},   {6, "1000 .*.. sprite 1 / sprite 2 / Level 6"},
        {12, "1110 ...* sprite 2 / sprite 3 / Level 12"}, {13, "0000 *... sprite 3 / sprite 0 / Level 13"},
        {16, "1110 ...* sprite 3 / sprite 0 / Level 16"}, {17, "0000 *... sprite 0 / sprite 1 / Level 17"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowAt(c.level), c.shown) << "level " << c.level;
}

TEST_F(LevelWinPageTest, MissingPiecesAreSkipped) {
    page_->particles.resize(1);
    page_->levelImages.clear();
    EXPECT_EQ(ShowAt(3).substr(0, 4), "1100");
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no level pictures configured"));
    // The page's own reference and the static Instance are both cleared, so neither can supply a
    // player when the page wakes.
    page_->player = nullptr;
    KestroGames::Player::Instance = nullptr;
    page_->GetObject().SetActive(true);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no Player configured"));
}

}  // namespace

/*
 * Exercises the player profile inside a running test engine: its wallet, stored level, save event
 * and loading overlay. Each test starts with one awake player wired to a wallet label, a rewarded
 * manager that can switch the income bonus, and handlers on the two money events. The handlers
 * record what they see while they are being called, which lets a test check the order inside
 * ChangeMoney and not just its result. The money events are static, so the fixture must detach
 * from them when it ends.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/SaveLoad/Player.h"
#include "game/Services/Ads/RewardedManager.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

class PlayerTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ty::SceneObject& object = ty::SceneObject::Create("player");
        // The object stays inactive while the player is added and its label assigned, so that the
        // player wakes with moneyText already set.
        object.SetActive(false);
        player_ = &object.Add<Player>();
        label_ = &ty::SceneObject::Create("wallet").Add<ty::TextLabel>();
        player_->moneyText = label_;
        object.SetActive(true);
        rewarded_ = &ty::SceneObject::Create("rewarded").Add<RewardedManager>();
        RewardedManager::Instance = rewarded_;
        Player::OnPlayerMoneyChanged.Add(this, [this] { ++changed_; });
        // Copies the wallet and the label at the moment of the call; both must already be up to
        // date when the event is raised.
        Player::OnPlayerMoneyChangedAmount.Add(this, [this](float f) {
            amounts_.push_back(f);
            moneySeenByHandler_ = player_->money;
            textSeenByHandler_ = label_->Text();
        });
    }
    void TearDown() override {
        // The handlers capture this fixture, and the events outlive it. Left attached, they would
        // run on a destroyed object in a later test.
        Player::OnPlayerMoneyChanged.Remove(this);
        Player::OnPlayerMoneyChangedAmount.Remove(this);
        EngineTest::TearDown();
    }

    Player* player_ = nullptr;
    ty::TextLabel* label_ = nullptr;
    RewardedManager* rewarded_ = nullptr;
    int changed_ = 0;
    std::vector<float> amounts_;
    float moneySeenByHandler_ = -1.0f;
    std::string textSeenByHandler_;
};

TEST_F(PlayerTest, WakingPublishesTheProfileAndMakesTheDataFolder) {
    EXPECT_EQ(Player::Instance.Get(), player_);
    // A fresh install: nothing has made the folder yet.
    std::filesystem::remove_all(DataFolder());
    ASSERT_FALSE(std::filesystem::exists(DataFolder()));
    // Added to an active object, so it wakes at once and must both take over Instance and recreate
    // the folder removed above.
    Player& later = ty::SceneObject::Create("second player").Add<Player>();
    EXPECT_EQ(Player::Instance.Get(), &later) << "the last profile to wake wins";
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder()));
}

TEST_F(PlayerTest, ChangeMoneyDoublesOnlyGainsThatAskWhileTheBonusRuns) {
    struct Case {
        float start;
        float amount;
        bool getDouble;
        bool bonus;
        float applied;
        const char* text;
    };
    // Only a positive amount is doubled, and only when both flags are set: a cost of 10 stays 10
    // during the bonus. The label switches to thousands at 1000, so 999 plus a doubled 0.5 reads
    // "1.00k". An amount of zero changes nothing in the wallet but still raises both events.
    const Case cases[] = {
        {0, 10, true, false, 10, "10"},
        {0, 10, true, true, 20, "20"},
        {100, -10, true, true, -10, "90"},
        {100, -10, true, false, -10, "90"},
        {0, 75, false, true, 75, "75"},
        {0, 75, false, false, 75, "75"},
        {1000, 234, true, false, 234, "1.23k"},
        {999, 0.5f, true, true, 1, "1.00k"},
        {5, 0, true, true, 0, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount << (c.getDouble ? " double" : "")
                                        << (c.bonus ? " bonus" : ""));
        player_->money = c.start;
        rewarded_->EarnDoubleIncome = c.bonus;
        // Proves that the label is rewritten on every call, even when the amount is zero.
        label_->SetText("stale");
        changed_ = 0;
        amounts_.clear();
        player_->ChangeMoney(c.amount, c.getDouble);
        EXPECT_EQ(player_->money, c.start + c.applied);
        EXPECT_EQ(label_->Text(), c.text);
        EXPECT_EQ(changed_, 1);
        // The event carries the amount really applied, after doubling, and not the amount asked
        // for.
        EXPECT_EQ(amounts_, std::vector<float>{c.applied});
        EXPECT_EQ(moneySeenByHandler_, player_->money) << "handlers see the new wallet";
        EXPECT_EQ(textSeenByHandler_, c.text);
    }
}

TEST_F(PlayerTest, WithoutARewardedManagerNothingIsDoubled) {
    RewardedManager::Instance = nullptr;
    player_->ChangeMoney(10, true);
    EXPECT_EQ(player_->money, 10);
}

TEST_F(PlayerTest, ANonFiniteAmountIsRefusedAndTheWalletKept) {
    player_->money = 40;
    // A NaN let into the wallet would turn every later sum into NaN, so the call must leave the
    // money alone and raise no event.
    player_->ChangeMoney(std::numeric_limits<float>::quiet_NaN(), true);
    player_->ChangeMoney(std::numeric_limits<float>::infinity(), false);
    EXPECT_EQ(player_->money, 40);
    EXPECT_EQ(changed_, 0);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, "ChangeMoney(nan) ignored"));
}

TEST_F(PlayerTest, TheLevelIsStoredUnderItsKey) {
    EXPECT_FALSE(ty::Settings().Has("_level_v000"));
    // Sets the field only, not the store. GetLevel must therefore answer 0 and write that default
    // under the key; the fallback of -1 below shows that the 0 was really stored.
    player_->level = 7;
    EXPECT_EQ(player_->GetLevel(), 0);
    EXPECT_TRUE(ty::Settings().Has("_level_v000"));
    EXPECT_EQ(ty::Settings().GetInt("_level_v000", -1), 0);
    EXPECT_EQ(player_->level, 7) << "GetLevel only reads the store";

    player_->SetLevel(3);
    EXPECT_EQ(player_->level, 3);
    Restart();
    ty::SceneObject& object = ty::SceneObject::Create("player");
    // Asks a newly made player, so the 3 has to come from the stored settings and not from the old
    // object's field.
    EXPECT_EQ(object.Add<Player>().GetLevel(), 3);
}

TEST_F(PlayerTest, SavePlayerRaisesTheSavedEvent) {
    int saved = 0;
    Player::OnPlayerSaved.Add(this, [&] { ++saved; });
    player_->SavePlayer();
    // Detached before the test returns, because the handler refers to the local counter.
    Player::OnPlayerSaved.Remove(this);
    EXPECT_EQ(saved, 1);
}

TEST_F(PlayerTest, TheLoadingOverlayFillsInFifthsThenHides) {
    ty::SceneObject& overlay = ty::SceneObject::Create("loading");
    overlay.SetActive(false);
    ty::Image& bar = ty::SceneObject::Create("bar").Add<ty::Image>();
    player_->loadingScreen = &overlay;
    player_->fillLoadingImage = &bar;
    // A leftover fill from an earlier use; the first recorded value of 0 shows that the bar is
    // reset.
    bar.SetFillAmount(0.7f);
    player_->LoadingScreen();
    std::vector<float> fills;
    // Runs more frames than the five steps need, so the count also shows that the overlay does not
    // linger. A fill is recorded only while the overlay is visible, and it goes from 0 to 0.8, so
    // a full bar is never shown.
    for (int frame = 0; frame < 8; ++frame) {
        RunFrames(1);
        if (overlay.IsActive())
            fills.push_back(bar.fillAmount);
    }
    // Stops the test on a wrong count, since the loop below indexes five entries.
    ASSERT_EQ(fills.size(), 5u);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(fills[i], expected[i], 1e-6f) << i;
    EXPECT_FALSE(overlay.IsActive());
}

}  // namespace
}  // namespace KestroGames

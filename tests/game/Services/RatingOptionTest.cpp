// The rating prompt: asked once — a second after ShowPopUp, through the review service — "hasRated"
// written on the first success, a refused request changing nothing, and no copy at all once it is set.
#include "game/Services/RatingOption.h"

#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "engine/services/Browser.h"
#include "engine/services/LocalReviewService.h"
#include "game/Services/KestroGames.h"
#include "support/EngineTest.h"

namespace {

// The review service is real, but its prompt is replaced by a plain scene object, and its answer
// callback is kept in answer_. A prompt therefore stays open until a test answers it, which lets
// the tests check what happens meanwhile.
class RatingOptionTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        RatingOption::Instance = nullptr;
        EngineTest::SetUp();
    }
    void AddSystems(ty::Engine& engine) override {
        auto& hub = engine.AddSystem<ty::ServiceHub>();
        ty::LocalReviewOptions options;
        options.showPrompt = [this](const ty::ReviewPromptRequest& request) {
            answer_ = request.answer;
            return ty::Ref<ty::SceneObject>(&ty::SceneObject::Create("prompt"));
        };
        review_ = &hub.Emplace<ty::ReviewService, ty::LocalReviewService>(std::move(options));
        browser_ = &hub.Emplace<ty::Browser, ty::DesktopBrowser>();
    }
    // The result is null when the component destroyed its object on waking. The Ref notices that,
    // while the plain reference from Add would be left dangling, so the pointer is taken from the
    // Ref after a frame has run.
    RatingOption* Make() {
        ty::SceneObject& o = ty::SceneObject::Create("Rating");
        o.SetActive(false);
        auto& rating = o.Add<RatingOption>();
        rating.storePage = "https://tumbleyard.example/store";
        ty::Ref<RatingOption> ref(&rating);
        o.SetActive(true);
        RunFrames(1);
        return ref.Get();
    }
    // What counts is that the key exists, not the value stored under it.
    bool Rated() { return ty::Settings().Has(RatingOption::PopUpHasShown); }

    ty::LocalReviewService* review_ = nullptr;
    ty::DesktopBrowser* browser_ = nullptr;
    std::function<void(bool)> answer_;
};

// The calls come at 0 s and 0.5 s, so their requests are due at 1 s and 1.5 s. The checks fall at
// 0.95 s (none yet), 1.05 s (one) and about 1.65 s (both).
TEST_F(RatingOptionTest, ShowPopUpTwiceWithinASecondMakesTwoRequestsAndTheFirstSuccessWritesTheKey) {
    RatingOption* rating = Make();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(RatingOption::Instance.Get(), rating);
    EXPECT_EQ(rating->_reviewManager, review_);
    rating->ShowPopUp();
    RunSeconds(0.5);
    rating->ShowPopUp();
    RunSeconds(0.45);
    EXPECT_EQ(review_->Requests(), 0) << "a request waits one second of game time";
    EXPECT_FALSE(Rated());
    RunSeconds(0.1);
    EXPECT_EQ(review_->Requests(), 1);
    RunFrames(2);
    EXPECT_TRUE(Rated());
    ASSERT_TRUE(rating->_playReviewInfo);
    EXPECT_TRUE(review_->IsPromptShowing());
    RunSeconds(0.6);
    EXPECT_EQ(review_->Requests(), 2) << "the second call was already on its way";
    EXPECT_EQ(review_->PromptsShown(), 1) << "the store shows one prompt at a time";

    // Once the key exists nothing more is asked.
    answer_(false);
    // The first prompt has been answered by now, so it is the key and not an open prompt that
    // keeps this call from making a request.
    rating->ShowPopUp();
    RunSeconds(1.5);
    EXPECT_EQ(review_->Requests(), 2);
}

TEST_F(RatingOptionTest, TheFacadesRateButtonAsksThroughTheLiveCopyAndIsHarmlessWithoutOne) {
    KestroGames::KestroGames::ShowRateUs();  // no copy yet: nothing to ask
    RatingOption* rating = Make();
    ASSERT_NE(rating, nullptr);
    KestroGames::KestroGames::ShowRateUs();
    RunSeconds(1.1);
    EXPECT_EQ(review_->Requests(), 1);
}

TEST_F(RatingOptionTest, ARefusedRequestChangesNothingSoALaterOneTriesAgain) {
    RatingOption* rating = Make();
    review_->SetFailRequests(true);
    rating->ShowPopUp();
    RunSeconds(1.2);
    EXPECT_EQ(review_->Requests(), 1);
    EXPECT_FALSE(Rated());
    // The review info is filled only by a request that succeeded, so it must still be empty after
    // the refusal.
    EXPECT_FALSE(rating->_playReviewInfo);
    EXPECT_FALSE(review_->IsPromptShowing());

    review_->SetFailRequests(false);
    rating->ShowPopUp();
    RunSeconds(1.2);
    EXPECT_EQ(review_->Requests(), 2);
    EXPECT_TRUE(Rated());
    EXPECT_TRUE(review_->IsPromptShowing());
}

TEST_F(RatingOptionTest, OnceAskedTheNextRunHasNoCopyAndASecondCopyNeverTakesOver) {
    RatingOption* first = Make();
    EXPECT_EQ(Make(), nullptr) << "a second copy destroys its object";
    EXPECT_EQ(RatingOption::Instance.Get(), first);

    // Opening the store page is another way to be done with rating: it writes the key just as a
    // successful request does.
    first->OpenURL();
    EXPECT_TRUE(Rated());
    ASSERT_EQ(browser_->Opened().size(), 1u);
    EXPECT_EQ(browser_->Opened()[0], "https://tumbleyard.example/store");

    Restart();
    // Clearing the instance rules out the second-copy rule as the reason for the null below; the
    // key, which survives the restart, must be what removes the new copy.
    RatingOption::Instance = nullptr;
    EXPECT_EQ(Make(), nullptr);
    EXPECT_FALSE(RatingOption::Instance);
}

}  // namespace

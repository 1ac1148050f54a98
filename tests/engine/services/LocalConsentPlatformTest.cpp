// The local consent platform: when its form is shown, what an answer stores, and the errors its callbacks
// carry — always a frame after the call that asked.
#include "engine/services/LocalConsentPlatform.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "support/EngineTest.h"

namespace {

// A callback that ran and said nothing went wrong.
const std::optional<ty::ConsentError> kNoError{std::in_place};

class LocalConsentPlatformTest : public ty::testing::EngineTest {
  protected:
    ty::LocalConsentPlatform& Make(ty::LocalConsentOptions options) {
        auto& hub = GetEngine().GetSystem<ty::ServiceHub>() ? *GetEngine().GetSystem<ty::ServiceHub>()
                                                            : GetEngine().AddSystem<ty::ServiceHub>();
        return hub.Emplace<ty::ConsentPlatform, ty::LocalConsentPlatform>(std::move(options));
    }
    ty::ConsentPanelBuilder Panels() {
        return [this](const ty::ConsentPanelRequest& request) {
            requests_.push_back(request);
            return ty::Ref<ty::SceneObject>(&ty::SceneObject::Create("panel"));
        };
    }
    // Asks through `ask` and runs a frame; what the callback said (nullopt while it has not run).
    std::optional<ty::ConsentError> Ask(const std::function<void(ty::ConsentDone)>& ask) {
        std::optional<ty::ConsentError> said;
        ask([&said](ty::ConsentError error) { said = std::move(error); });
        EXPECT_FALSE(said) << "never inside the call that asked";
        RunFrames(1);
        return said;
    }
    std::vector<ty::ConsentPanelRequest> requests_;
};

TEST_F(LocalConsentPlatformTest, TheFormNeedsARefreshAPanelAndOnlyOneAtATime) {
    const struct {
        const char* name;
        bool refresh;
        bool withBuilder;
        bool builderMakesNothing;
        bool alreadyShowing;
        const char* error;
    } cases[] = {
        {"not refreshed", false, true, false, false, "not refreshed"},
        {"no panel builder", true, false, false, false, "no panel"},
        {"a builder that makes nothing", true, true, true, false, "could not be built"},
        {"a panel already up", true, true, false, true, "already showing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ty::LocalConsentOptions options;
        if (c.withBuilder)
            options.showPanel = c.builderMakesNothing
                                    ? ty::ConsentPanelBuilder([](const ty::ConsentPanelRequest&) {
                                          return ty::Ref<ty::SceneObject>();
                                      })
                                    : Panels();
        ty::LocalConsentPlatform& platform = Make(options);
        if (c.refresh) {
            EXPECT_EQ(Ask([&](ty::ConsentDone done) { platform.RefreshConsentInfo(std::move(done)); }),
                      kNoError);
        }
        if (c.alreadyShowing)
            platform.ShowPrivacyChoices(nullptr);
        const auto said =
            Ask([&](ty::ConsentDone done) { platform.ShowConsentFormIfNeeded(std::move(done)); });
        ASSERT_TRUE(said && *said);
        EXPECT_NE(said->value().find(c.error), std::string::npos) << said->value();
        EXPECT_FALSE(platform.StoredAnswer());
    }
}

TEST_F(LocalConsentPlatformTest, TheFormLeadsToTheChoicesAndTheAnswerIsKeptSoTheFormIsNotShownAgain) {
    ty::LocalConsentOptions options;
    options.showPanel = Panels();
    ty::LocalConsentPlatform& platform = Make(options);
    EXPECT_FALSE(platform.PrivacyChoicesRequired()) << "nothing is known before a refresh";
    platform.RefreshConsentInfo(nullptr);
    EXPECT_TRUE(platform.PrivacyChoicesRequired());
    int calls = 0;
    ty::ConsentError error = "not called";
    platform.ShowConsentFormIfNeeded([&](ty::ConsentError e) {
        ++calls;
        error = std::move(e);
    });
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].kind, ty::ConsentPanelKind::Form);
    requests_[0].showChoices();
    RunFrames(1);
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(requests_[1].kind, ty::ConsentPanelKind::Choices);
    EXPECT_TRUE(platform.IsPanelShowing());
    EXPECT_EQ(calls, 0) << "the form's request waits for the choices";
    requests_[1].answer(false);
    requests_[1].answer(true);  // a second press of a panel on its way out changes nothing
    RunFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(error);
    EXPECT_EQ(platform.StoredAnswer(), std::optional<bool>(false));
    EXPECT_EQ(ty::Settings().GetInt(ty::LocalConsentPlatform::kAnswerKey, -1), 0);

    const auto again = Ask([&](ty::ConsentDone done) { platform.ShowConsentFormIfNeeded(std::move(done)); });
    EXPECT_EQ(again, kNoError);
    EXPECT_EQ(platform.FormsShown(), 1);
}

TEST_F(LocalConsentPlatformTest, WhereNoFormIsRequiredNoneIsShownAndFailedRefreshesSaySo) {
    ty::LocalConsentOptions options;
    options.formRequired = false;
    options.showPanel = Panels();
    ty::LocalConsentPlatform& platform = Make(options);
    platform.RefreshConsentInfo(nullptr);
    EXPECT_FALSE(platform.PrivacyChoicesRequired());
    EXPECT_EQ(Ask([&](ty::ConsentDone done) { platform.ShowConsentFormIfNeeded(std::move(done)); }),
              kNoError);
    EXPECT_TRUE(requests_.empty());
    platform.SetFailRefresh(true);
    const auto said = Ask([&](ty::ConsentDone done) { platform.RefreshConsentInfo(std::move(done)); });
    ASSERT_TRUE(said && *said);
    EXPECT_NE(said->value().find("could not be refreshed"), std::string::npos);
}

}  // namespace

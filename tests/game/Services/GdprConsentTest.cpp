// The consent platform's flow after the first-start step (GdprConsent, OpenPrivacy) on the local consent
// platform, whose panels here are plain objects the tests answer by hand.
#include "game/Services/GdprConsent.h"

#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "engine/services/LocalConsentPlatform.h"
#include "engine/ui/Button.h"
#include "game/Services/Ads/AdsPrivacy.h"
#include "game/Services/ContextScreenManager.h"
#include "game/Services/OpenPrivacy.h"
#include "game/Services/PrivacyManager.h"
#include "support/EngineTest.h"

namespace {

// Takes GdprConsent through its flow: it waits for the consent key in the settings, refreshes the
// platform's consent info, shows a form if one is required, then stores the requirement key and
// shows its button. The platform opens its panels through showPanel, where the fixture keeps the
// request; calling request_.answer plays the part of the player. The table cases clear the
// settings after each Restart, so none sees the keys of the case before it.
constexpr const char* kRequiredKey = GdprConsent::privacyOptionRequiredKey;

// platform_ is set anew whenever the engine adds its systems, so it must be read again after a
// Restart. request_ holds just the latest panel's request, and panel_ is a Ref because panels are
// destroyed while the fixture still points at them.
class GdprConsentTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        ty::LocalConsentOptions options;
        // Read only when the systems are added: a test that changes formRequired_ has to call
        // Restart for it to take effect.
        options.formRequired = formRequired_;
        options.showPanel = [this](const ty::ConsentPanelRequest& request) {
            request_ = request;
            panel_ = &ty::SceneObject::Create(request.kind == ty::ConsentPanelKind::Form ? "consent form"
                                                                                         : "privacy choices");
            return panel_;
        };
        platform_ =
            &engine.AddSystem<ty::ServiceHub>().Emplace<ty::ConsentPlatform, ty::LocalConsentPlatform>(
                options);
    }
    GdprConsent& Make() {
        ty::SceneObject& o = ty::SceneObject::Create("consent");
        o.SetActive(false);
        ty::SceneObject& button = ty::SceneObject::Create("privacy button", &o.GetTransform());
        // The button starts hidden, so a visible one was shown by the component.
        button.SetActive(false);
        auto& consent = o.Add<GdprConsent>();
        consent._privacyButton = &button.Add<ty::Button>();
        // Activated only after _privacyButton is set, so the component starts fully wired.
        o.SetActive(true);
        return consent;
    }
    bool ButtonShown(GdprConsent& consent) { return consent._privacyButton->GetObject().IsActive(); }

    bool formRequired_ = true;
    ty::LocalConsentPlatform* platform_ = nullptr;
    ty::ConsentPanelRequest request_;
    ty::Ref<ty::SceneObject> panel_;
};

TEST_F(GdprConsentTest, TheFlowWaitsForTheConsentKeyThenShowsTheFormOnceAndTheButtonAfterIt) {
    // AdsPrivacy is static; cleared here, the values found below must come from this component's
    // start.
    AdsPrivacy::Clear();
    GdprConsent& consent = Make();
    RunFrames(10);
    EXPECT_EQ(platform_->RefreshRequests(), 0) << "nothing before the first-start step is done";
    EXPECT_EQ(AdsPrivacy::Consent(), std::optional<bool>(true)) << "consent is passed to the ads at start";
    EXPECT_EQ(AdsPrivacy::DoNotSell(), "false");

    // The key is written straight into the settings and no event is raised, so the component has
    // to notice it in its own frames.
    ty::Settings().SetInt(PrivacyManager::consentKey, 1);
    RunFrames(3);
    EXPECT_EQ(platform_->RefreshRequests(), 1);
    EXPECT_EQ(platform_->FormsShown(), 1);
    EXPECT_FALSE(ButtonShown(consent));
    // While the form is open nothing is stored yet; the key and the button follow the answer.
    EXPECT_FALSE(ty::Settings().Has(kRequiredKey));

    request_.answer(false);
    RunFrames(2);
    // The key is 1 although the answer was false: it records the requirement, while the platform
    // keeps the answer.
    EXPECT_EQ(ty::Settings().GetInt(kRequiredKey, -1), 1);
    EXPECT_TRUE(ButtonShown(consent));
    EXPECT_EQ(platform_->StoredAnswer(), std::optional<bool>(false));
    EXPECT_FALSE(platform_->IsPanelShowing());

    // The button offers the choices again; a new refresh follows at once.
    consent._privacyButton->onClick.Raise();
    EXPECT_TRUE(log_->Contains("Showing privacy options form."));
    RunFrames(2);
    EXPECT_EQ(platform_->RefreshRequests(), 2);
    ASSERT_TRUE(platform_->IsPanelShowing());
    EXPECT_EQ(request_.kind, ty::ConsentPanelKind::Choices);
    EXPECT_FALSE(request_.personalisedAds) << "the choices start where the player left them";
    request_.answer(true);
    RunFrames(2);
    EXPECT_EQ(platform_->StoredAnswer(), std::optional<bool>(true));
    // The choices panel does not count as a form, so the number stays at 1 after two panels.
    EXPECT_EQ(platform_->FormsShown(), 1) << "an answered form is not shown again";
}

TEST_F(GdprConsentTest, TheButtonFollowsTheStoredRequirementAndErrorsAreLogged) {
    const struct {
        const char* name;
        int storedRequired;  // -1: none
        bool failRefresh;
        bool shownBeforeAnswer;
        const char* errorLogged;
    } cases[] = {
        {"nothing stored", -1, false, false, nullptr},
        {"required = 1", 1, false, true, nullptr},
        {"required = 0", 0, false, false, nullptr},
        {"refresh fails, required = 1", 1, true, true, "could not be updated"},
        {"refresh fails, nothing stored", -1, true, false, "could not be updated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        ty::Settings().RemoveAll();
        log_->Clear();
        // The restart made a new platform, so the failure can only be set after it.
        platform_->SetFailRefresh(c.failRefresh);
        ty::Settings().SetInt(PrivacyManager::consentKey, 1);
        if (c.storedRequired >= 0)
            ty::Settings().SetInt(kRequiredKey, c.storedRequired);
        GdprConsent& consent = Make();
        RunFrames(1);
        // After one frame the button reflects the stored key alone: 1 shows it, while 0 or no key
        // leaves it hidden.
        EXPECT_EQ(ButtonShown(consent), c.shownBeforeAnswer);
        RunFrames(3);
        if (c.errorLogged) {
            EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, c.errorLogged));
            EXPECT_EQ(platform_->FormsShown(), 0) << "no form after a failed refresh";
            // A failed refresh does not take the button from a player whose stored key is 1.
            EXPECT_EQ(ButtonShown(consent), c.shownBeforeAnswer) << "the buttons stay as they were";
        } else {
            EXPECT_EQ(platform_->FormsShown(), 1);
        }
    }
}

TEST_F(GdprConsentTest, WithoutARequiredFormTheButtonShowsAtOnceAndAPanelThatVanishesIsAnError) {
    formRequired_ = false;
    Restart();
    ty::Settings().SetInt(PrivacyManager::consentKey, 1);
    GdprConsent& consent = Make();
    RunFrames(4);
    EXPECT_EQ(platform_->FormsShown(), 0);
    EXPECT_TRUE(ButtonShown(consent));
    // The key becomes 1 here too, so a stored 1 does not prove that a form was required;
    // IsConsentRequired still says false.
    EXPECT_EQ(ty::Settings().GetInt(kRequiredKey, -1), 1);
    EXPECT_FALSE(consent.IsConsentRequired());

    consent.ShowPrivacyOptionsForm();
    RunFrames(2);
    ASSERT_TRUE(platform_->IsPanelShowing());
    // The panel is destroyed from outside without an answer.
    ASSERT_TRUE(panel_);
    // The platform must end the request itself when its panel disappears. The loss is reported as
    // an error, and no answer is stored in the player's name.
    ty::Destroy(*panel_);
    RunFrames(3);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, "Error showing privacy options form with error: "));
    EXPECT_FALSE(platform_->StoredAnswer());
}

TEST_F(GdprConsentTest, ASecondCopyGoesAwayAndTheFirstIsKept) {
    GdprConsent& first = Make();
    // Held as a Ref because the object goes away during the next frame and a plain reference would
    // dangle.
    ty::Ref<GdprConsent> second(&Make());
    RunFrames(1);
    EXPECT_EQ(GdprConsent::Instance.Get(), &first);
    EXPECT_FALSE(first.GetObject().IsDestroyed());
    EXPECT_FALSE(second) << "the later copy destroyed its object";
    std::vector<GdprConsent*> all;
    ty::FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(GdprConsentTest, TheSecondPrivacyButtonShowsWhenTheKeyExistsWhateverItsValueOrWhenChoicesAreRequired) {
    const struct {
        const char* name;
        // Here the mere presence of the key counts, so 0 shows the button, while the button of
        // GdprConsent stays hidden at 0. -1 leaves the key out.
        int storedRequired;
        bool formRequired;
        bool refreshed;
        bool shown;
    } cases[] = {
        {"nothing stored, nothing required", -1, false, true, false},
        {"required = 0", 0, false, true, true},
        {"required = 1", 1, false, true, true},
        {"the player's place requires choices", -1, true, true, true},
        {"required, but not refreshed yet", -1, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formRequired_ = c.formRequired;
        Restart();
        ty::Settings().RemoveAll();
        if (c.storedRequired >= 0)
            ty::Settings().SetInt(kRequiredKey, c.storedRequired);
        // The button reaches the privacy options through this component. The consent key is
        // absent, so its own flow keeps waiting and adds no refresh to the counts below.
        Make();
        // Done before OpenPrivacy starts, because the platform reports a requirement only once it
        // has been refreshed.
        if (c.refreshed)
            platform_->RefreshConsentInfo(nullptr);
        ty::SceneObject& o = ty::SceneObject::Create("other screen");
        o.SetActive(false);
        ty::SceneObject& buttonObject = ty::SceneObject::Create("privacy options", &o.GetTransform());
        auto& open = o.Add<KestroGames::OpenPrivacy>();
        ty::Button& button = buttonObject.Add<ty::Button>();
        open.privacyOptionsButton = &button;
        o.SetActive(true);
        RunFrames(1);
        EXPECT_EQ(buttonObject.IsActive(), c.shown);
        // The direct refresh above has already raised the count in some cases, so the click is
        // measured as a difference.
        const int before = platform_->RefreshRequests();
        button.onClick.Raise();
        EXPECT_EQ(platform_->RefreshRequests(), before + 1) << "the button shows the privacy options";
    }
}

TEST_F(GdprConsentTest, TheContextScreenOnlySaysThatNoTrackingPermissionIsAsked) {
    auto& screen = ty::SceneObject::Create("context").Add<ContextScreenManager>();
    // Instance is set during Add, before the first frame; the log line is expected once that frame
    // has run.
    EXPECT_EQ(ContextScreenManager::Instance.Get(), &screen);
    RunFrames(1);
    EXPECT_EQ(log_->Count("tracking authorization status not queried"), 1);
}

}  // namespace

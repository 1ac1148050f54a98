// LocalConsentPlatform: the desktop's consent platform — a real panel in the game's interface.
//
// Whether the player's place requires a form is a setting (`formRequired`, from data/services.json). The
// consent form offers "Accept" and the privacy choices; the choices panel holds one switch (personalised
// ads) and a button that saves it. The answer is kept in the settings store under kAnswerKey (1 =
// personalised ads allowed, 0 = not), so an answered form is not shown again. The panels are built by the
// options' `showPanel` (the game's is content/ConsentPanel); without one, or when the builder makes nothing,
// the form cannot be shown and its callback carries that error. A panel that goes away unanswered (destroyed
// from outside) ends its request with an error too. `failRefresh` makes refreshes fail, for tests. Depends on
// ConsentPlatform, Ref, SettingsStore, Time and Log — not on the interface, which sits above.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/ConsentPlatform.h"
#include "engine/services/NextFrameQueue.h"

namespace ty {

class SceneObject;

enum class ConsentPanelKind { Form, Choices };

// What a panel shows and where its answer goes: `answer(personalisedAds)` is called once by the panel.
struct ConsentPanelRequest {
    ConsentPanelKind kind = ConsentPanelKind::Form;
    bool personalisedAds = true;  // the switch's starting position on the choices panel
    std::function<void(bool personalisedAds)> answer;
    // The form's way to the choices panel: the form is replaced by it and its answer ends the same request.
    std::function<void()> showChoices;
};

using ConsentPanelBuilder = std::function<Ref<SceneObject>(const ConsentPanelRequest& request)>;

struct LocalConsentOptions {
    bool formRequired = true;
    bool failRefresh = false;
    ConsentPanelBuilder showPanel;
};

class LocalConsentPlatform final : public ConsentPlatform {
  public:
    static constexpr const char* kAnswerKey = "localConsent.personalisedAds";

    explicit LocalConsentPlatform(LocalConsentOptions options = {});

    void RefreshConsentInfo(ConsentDone done) override;
    void ShowConsentFormIfNeeded(ConsentDone done) override;
    void ShowPrivacyChoices(ConsentDone done) override;
    bool PrivacyChoicesRequired() const override;
    void Update() override;

    void SetFailRefresh(bool fail) { options_.failRefresh = fail; }
    bool IsPanelShowing() const;
    // The answer given on a panel: true, false, or nullopt when none is stored yet.
    std::optional<bool> StoredAnswer() const;
    int FormsShown() const { return formsShown_; }
    int RefreshRequests() const { return refreshRequests_; }

  private:
    struct Pending {
        ConsentDone done;
        ConsentError error;
    };

    void Deliver(ConsentDone done, ConsentError error);
    void OpenPanel(ConsentPanelKind kind, ConsentDone done);
    void Answer(bool personalisedAds);

    LocalConsentOptions options_;
    bool refreshed_ = false;
    Ref<SceneObject> panel_;
    ConsentDone panelDone_;  // may be empty: a caller need not want the answer
    bool panelOpen_ = false;
    NextFrameQueue<Pending> pending_;
    int formsShown_ = 0;
    int refreshRequests_ = 0;
};

}  // namespace ty

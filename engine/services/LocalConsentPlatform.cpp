/*
 * Answers consent requests with a panel of the game: a request either finishes without one, with
 * an error or because nothing needs asking, or opens a panel and leaves its callback in panelDone_
 * until the player answers or the panel disappears. A refresh has to succeed before the form or
 * the choices can open. Results are queued in pending_ and reach callers from Update, so nothing
 * is answered unless Update keeps being called. panelOpen_ marks a request in progress and panel_
 * tells whether its object still exists; together they reveal a lost panel.
 */
#include "engine/services/LocalConsentPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"

namespace ty {

LocalConsentPlatform::LocalConsentPlatform(LocalConsentOptions options) : options_(std::move(options)) {}

void LocalConsentPlatform::Deliver(ConsentDone done, ConsentError error) {
    if (done)
        pending_.Add({std::move(done), std::move(error)});
}

void LocalConsentPlatform::Update() {
    // A panel destroyed from outside before it was answered still ends its request.
    if (panelOpen_ && !panel_) {
        Log::Warning("consent: the panel went away without an answer; nothing is stored");
        panelOpen_ = false;
        Deliver(std::move(panelDone_), "the panel was closed without an answer");
        panelDone_ = nullptr;
    }
    pending_.DeliverDue([](Pending& p) { p.done(std::move(p.error)); });
}

void LocalConsentPlatform::RefreshConsentInfo(ConsentDone done) {
    ++refreshRequests_;
    if (options_.failRefresh) {
        Deliver(std::move(done), "the consent information could not be refreshed (told to fail refreshes)");
        return;
    }
    // Once set it stays set: a later refresh that fails does not take it back.
    refreshed_ = true;
    Deliver(std::move(done), std::nullopt);
}

bool LocalConsentPlatform::PrivacyChoicesRequired() const {
    return refreshed_ && options_.formRequired;
}

bool LocalConsentPlatform::IsPanelShowing() const {
    return bool(panel_);
}

std::optional<bool> LocalConsentPlatform::StoredAnswer() const {
    SettingsStore& settings = Settings();
    if (!settings.Has(kAnswerKey))
        return std::nullopt;
    return settings.GetInt(kAnswerKey) != 0;
}

void LocalConsentPlatform::ShowConsentFormIfNeeded(ConsentDone done) {
    if (!refreshed_) {
        Deliver(std::move(done), "the consent information was not refreshed before the form was asked for");
        return;
    }
    // A refusal counts as an answer too: a stored 0 gives an optional holding false, which still
    // tests true here.
    if (!options_.formRequired || StoredAnswer()) {
        Deliver(std::move(done), std::nullopt);
        return;
    }
    OpenPanel(ConsentPanelKind::Form, std::move(done));
}

void LocalConsentPlatform::ShowPrivacyChoices(ConsentDone done) {
    if (!refreshed_) {
        Deliver(std::move(done),
                "the consent information was not refreshed before the choices were asked for");
        return;
    }
    OpenPanel(ConsentPanelKind::Choices, std::move(done));
}

void LocalConsentPlatform::OpenPanel(ConsentPanelKind kind, ConsentDone done) {
    if (panelOpen_) {
        Deliver(std::move(done), "a consent panel is already showing");
        return;
    }
    if (!options_.showPanel) {
        Deliver(std::move(done), "there is no panel to show the consent form in");
        return;
    }
    ConsentPanelRequest request;
    request.kind = kind;
    // With no stored answer the switch starts on; a stored 0 starts it off.
    request.personalisedAds = StoredAnswer().value_or(true);
    request.answer = [this](bool personalisedAds) { Answer(personalisedAds); };
    request.showChoices = [this] {
        if (!panelOpen_)
            return;
        // The callback is taken out undelivered so that the choices panel can inherit it, and
        // panelOpen_ must be false again or OpenPanel would refuse the second panel.
        ConsentDone waiting = std::move(panelDone_);
        panelDone_ = nullptr;
        panelOpen_ = false;
        if (panel_)
            Destroy(*panel_);
        panel_ = {};
        OpenPanel(ConsentPanelKind::Choices, std::move(waiting));
    };
    panel_ = options_.showPanel(request);
    if (!panel_) {
        Deliver(std::move(done), "the consent panel could not be built");
        return;
    }
    if (kind == ConsentPanelKind::Form)
        ++formsShown_;
    // Set only once a panel exists, so an answer given while the builder is still running is
    // ignored by Answer.
    panelOpen_ = true;
    Log::Info("consent: showing the {}", kind == ConsentPanelKind::Form ? "consent form" : "privacy options");
    panelDone_ = std::move(done);
}

void LocalConsentPlatform::Answer(bool personalisedAds) {
    if (!panelOpen_)
        return;
    // Cleared first, so a second answer from the same panel does nothing and Update does not
    // mistake the destroyed panel for a lost one.
    panelOpen_ = false;
    Settings().SetInt(kAnswerKey, personalisedAds ? 1 : 0);
    Log::Info("consent: personalised ads {}", personalisedAds ? "allowed" : "declined");
    if (panel_)
        Destroy(*panel_);
    panel_ = {};
    Deliver(std::move(panelDone_), std::nullopt);
    panelDone_ = nullptr;
}

}  // namespace ty

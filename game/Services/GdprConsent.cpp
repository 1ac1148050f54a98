/*
 * Runs the consent platform's steps once the consent key is in the settings. WaitForConsent polls
 * for that key, then sets up the privacy button and asks for a refresh; a refresh without error
 * passes the ad values on and offers the form, whose callback stores the button's flag and shows
 * the button. A click on it opens the choices form and runs the refresh again.
 */
#include "game/Services/GdprConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/Services/Ads/AdsPrivacy.h"
#include "game/Services/PrivacyManager.h"

namespace {
ty::ConsentPlatform* Platform() {
    ty::ConsentPlatform* platform = ty::FindService<ty::ConsentPlatform>();
    if (!platform)
        ty::Log::Warning("GdprConsent: no consent platform installed; the consent form is skipped");
    return platform;
}

// Makes two accepted writes, so AdsPrivacy::Version() rises by two on each call, even when the
// values stay the same.
void PassConsentToAds() {
    AdsPrivacy::SetConsent(true);
    AdsPrivacy::SetMetaData(AdsPrivacy::kDoNotSellKey, "false");
}
}  // namespace

void GdprConsent::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void GdprConsent::OnFirstFrame() {
    StartRoutine(WaitForConsent());
    PassConsentToAds();
}

ty::Routine GdprConsent::WaitForConsent() {
    // A key stored by an earlier run ends the loop before the first wait.
    while (!ty::Settings().Has(PrivacyManager::consentKey))
        co_await ty::NextFrame();
    CheckPrivacyButton();
    RequestConsentInfo();
}

void GdprConsent::CheckPrivacyButton() {
    if (!_privacyButton)
        return;
    // Removed first so that a second call leaves one handler on the button, not two.
    _privacyButton->onClick.Remove(this);
    _privacyButton->onClick.Add(this, [this] { ShowPrivacyOptionsForm(); });
    ty::SettingsStore& settings = ty::Settings();
    ShowPrivacyButton(settings.Has(privacyOptionRequiredKey) &&
                      settings.GetInt(privacyOptionRequiredKey) == 1);
}

void GdprConsent::ShowPrivacyButton(bool shown) {
    if (_privacyButton)
        _privacyButton->GetObject().SetActive(shown);
}

void GdprConsent::RequestConsentInfo() {
    ty::ConsentPlatform* platform = Platform();
    if (!platform)
        return;
    // The answer may come after this component is gone, so the callback holds a Ref and tests it
    // instead of using a bare this.
    ty::Ref<GdprConsent> self(this);
    platform->RefreshConsentInfo([self](ty::ConsentError error) {
        if (self)
            self->OnConsentInfoUpdated(std::move(error));
    });
}

// An empty ConsentError means success.
void GdprConsent::OnConsentInfoUpdated(ty::ConsentError consentError) {
    if (consentError) {
        ty::Log::Error("GdprConsent: the consent information could not be updated: {}", *consentError);
        return;
    }
    PassConsentToAds();
    ty::ConsentPlatform* platform = Platform();
    if (!platform)
        return;
    ty::Ref<GdprConsent> self(this);
    platform->ShowConsentFormIfNeeded([self](ty::ConsentError formError) {
        if (formError)
            ty::Log::Error("GdprConsent: the consent form failed: {}", *formError);
        // Written before the Ref test, so the flag is stored for CheckPrivacyButton at the next
        // start even if this component has gone.
        ty::Settings().SetInt(privacyOptionRequiredKey, 1);
        if (self)
            self->ShowPrivacyButton(true);
    });
}

void GdprConsent::ShowPrivacyOptionsForm() {
    ty::Log::Info("Showing privacy options form.");
    ty::ConsentPlatform* platform = Platform();
    if (!platform)
        return;
    platform->ShowPrivacyChoices([](ty::ConsentError showError) {
        if (showError)
            ty::Log::Error("Error showing privacy options form with error: {}", *showError);
    });
    RequestConsentInfo();
}

bool GdprConsent::IsConsentRequired() const {
    const ty::ConsentPlatform* platform = ty::FindService<ty::ConsentPlatform>();
    return platform && platform->PrivacyChoicesRequired();
}

void GdprConsent::OpenPrivacyMenu() {
    if (privacyMenu)
        privacyMenu->SetActive(true);
}

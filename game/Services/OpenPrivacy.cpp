/*
 * Connects a button to the consent form held by GdprConsent, and a link to the privacy page opened
 * by PrivacyManager.
 */
#include "game/Services/OpenPrivacy.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/Services/GdprConsent.h"
#include "game/Services/PrivacyManager.h"

namespace KestroGames {

void OpenPrivacy::OnFirstFrame() {
    if (!privacyOptionsButton)
        return;
    const bool required = GdprConsent::Instance && GdprConsent::Instance->IsConsentRequired();
    // Visibility is decided once, on the first frame; a key written later does not change this
    // button.
    privacyOptionsButton->GetObject().SetActive(ty::Settings().Has(GdprConsent::privacyOptionRequiredKey) ||
                                                required);
    // Instance is looked up at each click, so the handler holds no reference to a particular copy.
    privacyOptionsButton->onClick.Add(this, [] {
        if (GdprConsent::Instance)
            GdprConsent::Instance->ShowPrivacyOptionsForm();
        else
            ty::Log::Warning("OpenPrivacy: no GdprConsent to show the privacy options");
    });
}

void OpenPrivacy::Open() {
    if (PrivacyManager::Instance)
        PrivacyManager::Instance->ClickPrivacy();
    else
        ty::Log::Warning("OpenPrivacy: no PrivacyManager to open the privacy page");
}

}  // namespace KestroGames

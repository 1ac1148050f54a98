// GdprConsent: the consent platform's flow once the first-start consent step is over — refresh the
// player's consent information, let the platform show its consent form where the player's place needs
// one, and keep a privacy-options button through which the choice can be changed later.
// The first copy wins and is kept across scene loads; a later copy destroys its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/services/ConsentPlatform.h"

namespace ty {
class Button;
}

class GdprConsent : public ty::Component {
  public:
    static inline ty::Ref<GdprConsent> Instance;
    static constexpr const char* privacyOptionRequiredKey = "privacyOptionRequired";

    // Configuration (scene data).
    ty::Ref<ty::Button> _privacyButton;
    ty::Ref<ty::SceneObject> privacyMenu;

    void OnWake() override;
    void OnFirstFrame() override;

    void ShowPrivacyOptionsForm();
    bool IsConsentRequired() const;
    void OpenPrivacyMenu();

  private:
    ty::Routine WaitForConsent();
    void CheckPrivacyButton();
    void RequestConsentInfo();
    void OnConsentInfoUpdated(ty::ConsentError consentError);
    void ShowPrivacyButton(bool shown);
};

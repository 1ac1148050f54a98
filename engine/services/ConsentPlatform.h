// ConsentPlatform: where the player's privacy choices about ads are asked for and kept.
//
// The game refreshes what the platform knows about the player's consent, then asks it to show its consent
// form when the player's place requires one, and later offers the player the privacy choices again. Every
// answer comes back through a callback on the main thread, never inside the call that asked; an error text
// in the callback says what went wrong. LocalConsentPlatform (LocalConsentPlatform.h) is the desktop's.
// Depends on Service.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/services/Service.h"

namespace ty {

// Empty when the step went well; otherwise what went wrong, for the log.
using ConsentError = std::optional<std::string>;
using ConsentDone = std::function<void(ConsentError error)>;

class ConsentPlatform : public Service {
  public:
    // Brings the consent information up to date; needed before a form can be shown.
    virtual void RefreshConsentInfo(ConsentDone done) = 0;
    // Shows the consent form when one is required and not yet answered; `done` runs once it is dismissed
    // (or at once, next frame, when none was needed).
    virtual void ShowConsentFormIfNeeded(ConsentDone done) = 0;
    // Shows the privacy choices so the player can change them; `done` runs once they are dismissed.
    virtual void ShowPrivacyChoices(ConsentDone done) = 0;
    // The player's place asks that the privacy choices stay reachable from the game.
    virtual bool PrivacyChoicesRequired() const = 0;
};

}  // namespace ty

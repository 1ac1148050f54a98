// PrivacyManager: the one-time consent step before the first course loads.
//
// On a first start it asks where the player is (an address echo, then a country look-up of that address)
// and shows the terms panel only to players in the European Union, who must accept it; everyone else goes
// straight on. When the step is done "TESTconsent001" exists in the settings store and OnInitialize is
// raised: scene loading, ads and notifications start on it. Later starts find the key and go on after a
// second. Any failure of the look-up (no address configured, no network, an HTTP error, no answer within the
// time-out of game time, an answer that is not what was asked) counts as a player outside the EU.
// Kept across scene loads; the last copy to wake becomes Instance.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Where the country look-up asks: the echo answers the player's address as plain text; the geolocation
// service is asked at `geolocation` + address + "/json/". Empty means not configured.
struct CountryLookupAddresses {
    std::string addressEcho;
    std::string geolocation;
};

class PrivacyManager : public ty::Component {
  public:
    using PrivacyDelegate = std::function<void()>;

    static inline ty::Ref<PrivacyManager> Instance;
    static inline ty::Event<> OnInitialize;
    static inline bool EU_user = false;
    static constexpr const char* consentKey = "TESTconsent001";
    // The longest answers the look-up keeps.
    static constexpr size_t kMaxEchoBytes = 256;
    static constexpr size_t kMaxCountryBytes = 16 * 1024;

    // Configuration (scene data).
    ty::Ref<ty::SceneObject> firstLaunchOption;
    ty::Ref<ty::SceneObject> privacyOption;
    std::string privacyPolicyAddress;
    CountryLookupAddresses lookup;
    float lookupTimeout = 5.0f;

    void OnWake() override;

    // For the terms panel's accept control.
    void Accept();
    void SetConsent(bool consent);
    void OpenPrivacy();
    // Opens the privacy policy page in the browser.
    void ClickPrivacy();

    // Sets EU_user from the look-up; `timeout` seconds of game time cover the whole look-up.
    static ty::Routine GetCountry(float timeout, CountryLookupAddresses where);

  private:
    ty::Routine ShowTOSMenu();
    void HideTOSMenu();
};

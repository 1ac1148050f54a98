// SocialLinks: the maker's pages for interface buttons — the list of its games in the store and its video
// channel, opened in the device's browser.
//
// Both addresses come from data/links.json. Only http:// and https:// addresses are ever opened; anything
// else (a file, another program's scheme, an empty setting, an address with spaces or control
// characters) is refused with a log line, and the button
// does nothing. The channel is opened with the query "sub_confirmation=1", which asks the visitor to
// confirm a subscription. The first copy wins and is kept across scenes; a later one destroys its object.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SocialLinks : public ty::Component {
  public:
    static inline ty::Ref<SocialLinks> Instance;
    static constexpr const char* kSubscribeQuery = "sub_confirmation=1";

    // Configuration (data/links.json).
    std::string developerPage;
    std::string videoChannel;

    void OnWake() override;

    void OpenGames();
    void OpenYoutube();

    // `address` with the subscription query added ('?' or '&', as the address needs).
    static std::string WithSubscribeQuery(std::string_view address);
    // An http:// or https:// address without spaces or control characters.
    static bool IsOpenable(std::string_view address);

  private:
    static void Open(std::string_view what, const std::string& address);
};

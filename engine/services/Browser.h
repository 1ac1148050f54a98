// Browser: opens a web page (the privacy policy) in the device's browser.
//
// Only http:// and https:// addresses are opened; anything else is refused with a warning, so an address
// from a settings file can never start another program. DesktopBrowser hands the address to the system
// through SDL when the game has a window open; headless (no video), the address is only logged. Both keep
// the addresses they were asked to open, for tests. Depends on Service, HttpClient (the address check),
// Log and SDL2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Service.h"

namespace ty {

class Browser : public Service {
  public:
    // True when the address was handed on (or logged headless); false when it was refused or failed.
    virtual bool Open(std::string_view address) = 0;
};

class DesktopBrowser final : public Browser {
  public:
    bool Open(std::string_view address) override;
    const std::vector<std::string>& Opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

}  // namespace ty

/*
 * Hands a web address to the system through SDL, or only logs it when no video subsystem is
 * running. Just the addresses that passed the check and were handed on or logged are added to
 * `opened_`.
 */
#include "engine/services/Browser.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

namespace ty {

bool DesktopBrowser::Open(std::string_view address) {
    if (!IsWebAddress(address)) {
        Log::Warning("browser: '{}' is not an http:// or https:// address; not opened",
                     address.substr(0, 80));
        return false;
    }
    // SDL_OpenURL needs a null-terminated string, which a string_view does not promise.
    const std::string text(address);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info("browser: would open '{}' (no window, so no browser)", text);
        opened_.push_back(text);
        return true;
    }
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning("browser: '{}' could not be opened: {}", text, SDL_GetError());
        return false;
    }
    Log::Info("browser: opened '{}'", text);
    opened_.push_back(text);
    return true;
}

}  // namespace ty

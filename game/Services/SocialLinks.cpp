/*
 * Opens two configured pages in the device's browser through one gate: the public buttons choose
 * an address, and Open checks it before it looks for the browser service. The video channel gains
 * its query on the way, in a copy, so the setting itself stays as it was read.
 */
#include "game/Services/SocialLinks.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Browser.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Service.h"

void SocialLinks::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

std::string SocialLinks::WithSubscribeQuery(std::string_view address) {
    std::string result(address);
    // A fragment stays last: the query goes before it.
    const size_t fragment = result.find('#');
    const size_t end = fragment == std::string::npos ? result.size() : fragment;
    // A '?' counts only before the fragment, and when there is none, npos is not below end. So
    // page?x=1#top becomes page?x=1&sub_confirmation=1#top, while page#a?b gets a '?' of its own
    // before the '#'.
    const bool hasQuery = result.find('?') < end;
    const std::string query = std::string(hasQuery ? "&" : "?") + kSubscribeQuery;
    result.insert(end, query);
    return result;
}

bool SocialLinks::IsOpenable(std::string_view address) {
    if (!ty::IsWebAddress(address))
        return false;
    // A space or a control character has no place in an address and could split it on its way out.
    for (const char c : address) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

void SocialLinks::Open(std::string_view what, const std::string& address) {
    if (!IsOpenable(address)) {
        ty::Log::Warning(
            "SocialLinks: the {} address '{}' is not an http:// or https:// address without spaces; "
            "not opened "
            "(data/links.json)",
            what, ty::JsonFields::Cut(address));
        return;
    }
    ty::Browser* browser = ty::FindService<ty::Browser>();
    if (!browser) {
        ty::Log::Warning("SocialLinks: no browser service; the {} page '{}' is not opened", what, address);
        return;
    }
    browser->Open(address);
}

void SocialLinks::OpenGames() {
    Open("developer", developerPage);
}

void SocialLinks::OpenYoutube() {
    // Checked before the query is added, so that a refusal logs the address as it was configured.
    if (!IsOpenable(videoChannel)) {
        Open("video channel", videoChannel);
        return;
    }
    Open("video channel", WithSubscribeQuery(videoChannel));
}

// ConsentPanel: the panels the local consent platform shows — the consent form ("Accept" or the privacy
// options) and the privacy options (a switch for personalised ads and "Save"). Each is its own screen
// canvas over every game canvas, kept across scene loads until it is answered, with a backdrop that catches
// every press. Without an interface system nothing is built (the platform then reports the form failed).
#pragma once

#include "engine/core/Ref.h"
#include "engine/services/LocalConsentPlatform.h"

namespace ty {
class SceneObject;
}

namespace content {

ty::Ref<ty::SceneObject> ShowConsentPanel(const ty::ConsentPanelRequest& request);

}  // namespace content

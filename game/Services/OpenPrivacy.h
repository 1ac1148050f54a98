// OpenPrivacy: a second privacy-options button (on another screen) and the privacy-policy link. The button
// shows once the player has met the consent platform's form, or when the player's place requires the
// choices to stay reachable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class Button;
}

namespace KestroGames {

class OpenPrivacy : public ty::Component {
  public:
    // Configuration (scene data).
    ty::Ref<ty::Button> privacyOptionsButton;

    void OnFirstFrame() override;
    // The privacy-policy link.
    void Open();
};

}  // namespace KestroGames

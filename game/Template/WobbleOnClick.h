// WobbleOnClick: a wobble played on the object's animation controller when it is clicked (its button, or a
// press on its collider). A click during the wobble is ignored so the wobble does not restart itself.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class AnimationController;
class Button;
}  // namespace ty

class WobbleOnClick : public ty::Component {
  public:
    static constexpr const char* kDefaultAnimation = "Wobble";
    static constexpr const char* kTriggerSuffix = "Trigger";

    std::string animationName;                  // the wobble's state; its trigger is this name + "Trigger"
    ty::Ref<ty::Button> button;                 // the object's own when none is set
    ty::Ref<ty::AnimationController> animator;  // the object's own when none is set
    std::string animationTrigger;               // formed when it starts

    // Editor reset: the usual wobble and a controller to play it on.
    void ResetToDefaults();
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPressed() override;

    void OnMouseDown();

  private:
    void ListenToButton();
    bool started_ = false;
};

// FloatingJoystick: an on-screen stick that appears wherever the pointer goes down and reads how far, and
// which way, the pointer has been pulled from there (within `radius` screen points; a unit at full pull).
//
// Its look, when given: `baseRing` is centred where the pointer went down and sized to the radius,
// `knob` stands at the pull (on the ring's edge at full pull); both show only while the stick is held. They
// are interface rectangles under a screen canvas (their transforms are set from the pointer each frame).
// With `ignorePressesOnWidgets` a press that lands on a button or another widget does not take the stick.
// A stick switched on under a finger already down takes that finger from where it is.
//
// At every OnLevelEnd it sends itself a press and a release, so a stick still held when the level ends lets
// go: the characters it drives stop instead of walking on behind the result page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace ty {
class UiRect;
}

class FloatingJoystick : public ty::Component {
  public:
    float radius = 80.0f;    // screen points for a full pull
    float deadZone = 0.05f;  // pulls shorter than this share of the radius read as none
    ty::Ref<ty::UiRect> baseRing;
    ty::Ref<ty::UiRect> knob;
    bool ignorePressesOnWidgets = false;

    ty::Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    bool Held() const { return held_; }

    // The pointer events the stick takes (the frame's pointer feeds them; the level end sends its own).
    void Press(ty::Vec2 point);
    void PullTo(ty::Vec2 point);
    void Release();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

  private:
    // Shows the look at the origin and the pull while held, hides it otherwise.
    void PlaceLook();

    ty::Vec2 origin_{0.0f};
    ty::Vec2 direction_{0.0f};
    bool held_ = false;
};

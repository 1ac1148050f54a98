// FloatingJoystick: an on-screen stick that appears wherever the pointer goes down and reads how far, and
// which way, the pointer has been pulled from there (within `radius` screen points; a unit at full pull).
//
// At every OnLevelEnd it sends itself a press and a release, so a stick still held when the level ends lets
// go: the characters it drives stop instead of walking on behind the result page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

class FloatingJoystick : public ty::Component {
  public:
    float radius = 80.0f;    // screen points for a full pull
    float deadZone = 0.05f;  // pulls shorter than this share of the radius read as none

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
    ty::Vec2 origin_{0.0f};
    ty::Vec2 direction_{0.0f};
    bool held_ = false;
};

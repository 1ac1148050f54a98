// Graphic: the base of everything an interface rectangle draws (images, text labels, interface particles).
//
// `color` is the widget's own colour; a control (button, toggle, slider) multiplies a tint on top of it, so
// game code that sets the colour and the control's state never fight. A graphic with `raycastTarget` is
// what the event system hits: the topmost one under the pointer takes the pointer, and its events go to
// handlers on it or its parents. A `background` graphic (a full-screen catcher behind every menu that closes
// them) still takes the presses no other widget takes, but a press on it counts as off the interface
// (UiSystem::PressStartedOnWidget and PointerOverWidget stay false, CoversScreenPoint is false), so the
// camera's pan and the presses on the world behind it go on as if it were not there. Needs a UiRect on
// the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace ty {

class UiPainter;
class UiRect;

class Graphic : public Component {
  public:
    Graphic() = default;
    Graphic(const Graphic& other)
        : Component(other),
          color(other.color),
          raycastTarget(other.raycastTarget),
          background(other.background),
          tint_(other.tint_) {}

    Vec4 color{1.0f};
    bool raycastTarget = true;
    bool background = false;

    Vec4 Tint() const { return tint_; }
    void SetTint(Vec4 tint) { tint_ = tint; }
    Vec4 DrawColor() const { return color * tint_; }
    void SetAlpha(float alpha) { color.w = alpha; }

    UiRect* Rect() const;
    // Local point (relative to the pivot) inside what this graphic covers.
    virtual bool HitTest(Vec2 local) const;
    // True for graphics that draw beyond their rectangle (particles), so they are never culled with it.
    virtual bool DrawsOutsideRect() const { return false; }
    // Draws in the rectangle's local space; the painter maps it onto the screen.
    virtual void Draw(UiPainter& painter) const = 0;

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    Vec4 tint_{1.0f};
    mutable Ref<UiRect> rect_;
};

}  // namespace ty

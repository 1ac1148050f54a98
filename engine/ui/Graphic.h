// Graphic: the base of everything an interface rectangle draws (images, text labels, interface particles).
//
// `color` is the widget's own colour; a control (button, toggle, slider) multiplies a tint on top of it, so
// game code that sets the colour and the control's state never fight. A graphic with `raycastTarget` is
// what the event system hits: the topmost one under the pointer takes the pointer, and its events go to
// handlers on it or its parents. Needs a UiRect on the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace ty {

class UiPainter;
class UiRect;

class Graphic : public Component {
  public:
    Vec4 color{1.0f};
    bool raycastTarget = true;

    Vec4 Tint() const { return tint_; }
    void SetTint(Vec4 tint) { tint_ = tint; }
    Vec4 DrawColor() const { return color * tint_; }
    void SetAlpha(float alpha) { color.w = alpha; }

    UiRect* Rect() const;
    // Local point (relative to the pivot) inside what this graphic covers.
    virtual bool HitTest(Vec2 local) const;
    // Draws in the rectangle's local space; the painter maps it onto the screen.
    virtual void Draw(UiPainter& painter) const = 0;

  private:
    Vec4 tint_{1.0f};
};

}  // namespace ty

// Image: a rectangle of colour, optionally showing a sprite, optionally filled only in part.
//
// A filled image shows `fillAmount` (0..1) of itself: horizontally from the left (origin 0) or right (1),
// vertically from the bottom (0) or top (1), or radially as a pie swept from the bottom (0), right (1), top
// (2) or left (3), clockwise unless `fillClockwise` is false. Progress bars and loading bars use this.
// Depends on Graphic, Sprite and the painter.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace ty {

enum class ImageFill { None, Horizontal, Vertical, Radial };

class Image : public Graphic {
  public:
    Sprite sprite;
    ImageFill fill = ImageFill::None;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;

    void SetSprite(const Sprite& s) { sprite = s; }
    void SetFillAmount(float amount);

    void Draw(UiPainter& painter) const override;
};

}  // namespace ty

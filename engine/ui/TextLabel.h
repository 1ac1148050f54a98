// TextLabel: a piece of text laid out in its rectangle — size in canvas units, colour, horizontal and
// vertical alignment, wrapping at the rectangle's width, regular or bold DejaVu Sans.
//
// Labels are not raycast targets unless told: text over a button passes the press to the button anyway
// (events go up to the nearest handler), and a label's box is usually larger than its glyphs. SetText keeps
// the string's memory, so rewriting a counter every frame allocates nothing once it has grown. Depends on
// Graphic, TextLayout and the painter.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace ty {

class TextLabel : public Graphic {
  public:
    TextLabel() { raycastTarget = false; }

    TextStyle style;

    const std::string& Text() const { return text_; }
    // Out of line: inlined with a literal, GCC 12 at -O3 reports a false -Wrestrict inside std::string.
    void SetText(std::string_view text);
    float FontSize() const { return style.size; }
    void SetFontSize(float size) { style.size = size; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
        style.horizontal = horizontal;
        style.vertical = vertical;
    }
    // The size the text takes in its rectangle (wrapped at its width when wrapping), in canvas units.
    Vec2 PreferredSize() const;

    void Draw(UiPainter& painter) const override;

  private:
    std::string text_;
};

}  // namespace ty

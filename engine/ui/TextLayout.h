// TextLayout: how a text label breaks its text into lines and how big the result is, measured with the
// interface font (so it works headless).
//
// Lines break at '\n' and, when a wrap width is given, between words (a word longer than the width breaks
// inside). Spaces at a wrapped line's end are not counted in its width, so aligned lines stay aligned.
// A line is `size * lineSpacing` tall. Sizes are in the caller's units (canvas units for labels).
// Depends on UiFonts.
#pragma once

#include <string_view>

#include "engine/math/Math.h"

struct ImFont;

namespace ty {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36.0f;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
};

struct TextLine {
    std::string_view text;
    float width = 0.0f;
};

class TextLayout {
  public:
    using LineCallback = void (*)(void* context, const TextLine& line, int index);

    static ImFont* Font(bool bold);
    // Calls `callback` for each line; returns the number of lines. `wrapWidth` <= 0 means no wrapping.
    static int ForEachLine(std::string_view text, float size, bool bold, float wrapWidth,
                           LineCallback callback, void* context);
    // Width of the widest line and total height.
    static Vec2 Measure(std::string_view text, float size, bool bold = false, float wrapWidth = 0.0f,
                        float lineSpacing = 1.0f);
    static float LineWidth(std::string_view line, float size, bool bold);
};

}  // namespace ty

/*
 * Splits text into lines and measures them with the interface font. ForEachLine does the splitting
 * and hands each line, with its width, to a callback; Measure is one such callback that keeps the
 * widest. Nothing is copied: a TextLine views the caller's text, so it is valid only as long as
 * that text.
 */
#include "engine/ui/TextLayout.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "engine/ui/UiFonts.h"

namespace ty {

namespace {

std::string_view TrimEnd(std::string_view s) {
    // Dropping '\r' as well makes "ab\r\n" measure the same as "ab".
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

ImFont* TextLayout::Font(bool bold) {
    UiFonts& fonts = UiFonts::Shared();
    return bold ? fonts.Bold() : fonts.Regular();
}

float TextLayout::LineWidth(std::string_view line, float size, bool bold) {
    if (line.empty() || size <= 0.0f)
        return 0.0f;
    return Font(bold)->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size()).x;
}

int TextLayout::ForEachLine(std::string_view text, float size, bool bold, float wrapWidth,
                            LineCallback callback, void* context) {
    ImFont* font = Font(bold);
    // The wrap function takes a scale, not a size: size 32 with a font baked at 64 gives 0.5.
    const float scale = size / font->FontSize;
    int index = 0;
    size_t start = 0;
    while (true) {
        size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // Empty paragraphs come here even when wrapping, so that they still produce a line:
        // "a\n\nb" gives three lines, and empty text gives one.
        if (wrapWidth <= 0.0f || paragraph.empty()) {
            std::string_view line = TrimEnd(paragraph);
            callback(context, TextLine{line, LineWidth(line, size, bold)}, index++);
        } else {
            const char* s = paragraph.data();
            const char* end = s + paragraph.size();
            bool first = true;
            while (s < end) {
                // Blanks that open a paragraph are kept as indentation; only continuation lines
                // skip them.
                if (!first) {
                    // A wrapped line does not start with the blank it broke at.
                    while (s < end && (*s == ' ' || *s == '\t'))
                        ++s;
                    if (s >= end)
                        break;
                }
                first = false;
                const char* eol = font->CalcWordWrapPositionA(scale, s, end, wrapWidth);
                // Forces progress, as an end equal to the start would keep this loop running
                // forever.
                if (eol <= s)
                    eol = s + 1;  // a glyph wider than the box still takes a line of its own
                std::string_view line = TrimEnd(std::string_view(s, size_t(eol - s)));
                callback(context, TextLine{line, LineWidth(line, size, bold)}, index++);
                s = eol;
            }
        }
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    return index;
}

Vec2 TextLayout::Measure(std::string_view text, float size, bool bold, float wrapWidth, float lineSpacing) {
    float widest = 0.0f;
    // The callback is a plain function pointer, so the lambda cannot capture and reaches `widest`
    // through the context.
    int lines = ForEachLine(
        text, size, bold, wrapWidth,
        [](void* context, const TextLine& line, int) {
            float& w = *static_cast<float*>(context);
            w = std::max(w, line.width);
        },
        &widest);
    // Three lines of size 20 with spacing 1.5 are 90 tall.
    return Vec2(widest, float(lines) * size * lineSpacing);
}

}  // namespace ty

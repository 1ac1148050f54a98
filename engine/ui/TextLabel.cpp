/*
 * Stores a string and hands it, with the style and rectangle, to TextLayout for measuring and to
 * the painter for drawing.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"

namespace ty {

void TextLabel::SetText(std::string_view text) {
    text_.assign(text.data(), text.size());
}

Vec2 TextLabel::PreferredSize() const {
    if (text_.empty())
        return Vec2(0.0f);
    UiRect* rect = Rect();
    // Zero turns wrapping off, so a label without a rectangle is measured as unwrapped lines.
    float wrap = style.wrap && rect ? rect->Size().x : 0.0f;
    return TextLayout::Measure(text_, style.size, style.bold, wrap, style.lineSpacing);
}

void TextLabel::Draw(UiPainter& painter) const {
    UiRect* rect = Rect();
    if (!rect || text_.empty())
        return;
    painter.DrawText(text_, rect->LocalRect(), style, DrawColor());
}

}  // namespace ty

/*
 * Draws an image's rectangle whole, as a straight part of it, or as a pie. Draw() picks the shape
 * from `fill` and hands it to the painter with the tinted colour. For a pie, DrawRadial() builds a
 * fan of points around the centre, using EdgePoint() to place each one on the rectangle's outline.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiRect.h"

namespace ty {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the rectangle's centre at `angle` (radians, 0 = right, counter-clockwise) leaves it.
Vec2 EdgePoint(const Rect& r, float angle) {
    Vec2 c = r.Center();
    Vec2 half = r.Size() * 0.5f;
    Vec2 d(std::cos(angle), std::sin(angle));
    // Distance along the ray to the vertical sides; 1e30 stands for sides a nearly parallel ray
    // does not reach, so the other axis wins the minimum.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

void DrawRadial(UiPainter& painter, const Rect& r, float amount, int origin, bool clockwise, Vec4 color,
                const Sprite* sprite) {
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom, right, top, left
    float start = starts[std::clamp(origin, 0, 3)];
    float direction = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 2.0f * kPi;
    // Corners are where the edge bends: they must be points of the fan, in the order the sweep meets them.
    Vec2 c = r.Center();
    const Vec2 corners[4] = {r.min, Vec2(r.min.x, r.max.y), r.max, Vec2(r.max.x, r.min.y)};
    float at[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 d = corners[i] - c;
        // Angle from the start to this corner, measured in the sweep's direction and wrapped into
        // one turn so that sorting gives the order of the sweep.
        float rel = (std::atan2(d.y, d.x) - start) * direction;
        rel = std::fmod(rel, 2.0f * kPi);
        if (rel < 0.0f)
            rel += 2.0f * kPi;
        at[i] = rel;
    }
    std::sort(at, at + 4);
    // Room for the centre, the start point, up to four corners and the end point.
    Vec2 points[7];
    int n = 0;
    points[n++] = c;
    points[n++] = EdgePoint(r, start);
    for (float a : at) {
        // Only corners strictly inside the sweep bend the outline. On a square, a clockwise
        // quarter from the bottom meets the lower-left corner at 45 degrees and stops at 90,
        // before the next one at 135, so the fan is centre, bottom, corner, left.
        if (a > 1e-5f && a < sweep)
            points[n++] = EdgePoint(r, start + direction * a);
    }
    points[n++] = EdgePoint(r, start + direction * sweep);
    painter.FillFan(r, points, n, color, sprite);
}

}  // namespace

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Draw(UiPainter& painter) const {
    UiRect* rect = Rect();
    if (!rect)
        return;
    // The type needs its namespace here because the member function Rect() hides the name.
    ty::Rect r = rect->LocalRect();
    Vec4 c = DrawColor();
    const Sprite* s = sprite.HasTexture() ? &sprite : nullptr;
    // Clamped again because `fillAmount` is public and can be set without SetFillAmount().
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    switch (fill) {
        case ImageFill::None:
            painter.FillRect(r, c, s);
            return;
        case ImageFill::Horizontal: {
            // Parts are fractions of the whole rectangle: an amount of 0.25 covers x from 0 to
            // 0.25, or from 0.75 to 1 with origin 1.
            ty::Rect part{Vec2(0.0f), Vec2(amount, 1.0f)};
            if (fillOrigin == 1)
                part = ty::Rect{Vec2(1.0f - amount, 0.0f), Vec2(1.0f)};
            painter.FillRectPart(r, part, c, s);
            return;
        }
        case ImageFill::Vertical: {
            ty::Rect part{Vec2(0.0f), Vec2(1.0f, amount)};
            if (fillOrigin == 1)
                part = ty::Rect{Vec2(0.0f, 1.0f - amount), Vec2(1.0f)};
            painter.FillRectPart(r, part, c, s);
            return;
        }
        case ImageFill::Radial:
            if (amount >= 1.0f)
                painter.FillRect(r, c, s);
            else if (amount > 0.0f)
                DrawRadial(painter, r, amount, fillOrigin, fillClockwise, c, s);
            return;
    }
}

}  // namespace ty

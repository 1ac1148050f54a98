/*
 * Builds a two-line notice strip in code on every call: a screen canvas, a dark strip on it, a
 * coloured bar at the strip's left edge and two labels beside the bar. No state is kept between
 * calls. The returned Ref to the canvas object is the caller's handle for taking the whole notice
 * down.
 */
#include "content/NotificationToast.h"

#include "content/UiKit.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace content {

namespace {

using ty::Vec2;
using ty::Vec4;

// The strip's place: centred, y 1400-1520 from the bottom of the reference canvas.
constexpr Vec2 kStripCentre{0.0f, 1460.0f};
constexpr Vec2 kStripSize{960.0f, 120.0f};
constexpr float kAccentWidth = 16.0f;
constexpr Vec4 kStripColor{0.08f, 0.10f, 0.14f, 0.88f};

ty::Image& Plain(ty::SceneObject& o, Vec4 color) {
    ty::Image& image = o.Add<ty::Image>();
    image.color = color;
    // A notice is something to read, never something in the way of a press.
    image.raycastTarget = false;
    return image;
}

}  // namespace

ty::Ref<ty::SceneObject> ShowNotificationToast(const ty::Notification& notice) {
    if (!ty::UiSystem::Find()) {
        ty::Log::Debug("notifications: no interface system; '{}' is only logged", notice.title);
        return {};
    }
    ty::Canvas& canvas = ty::Canvas::CreateScreen("Notification toast", kNotificationToastSortOrder);
    ty::SceneObject& strip =
        ui::Box(canvas.GetTransform(), "Notification strip", Vec2(0.5f, 0.0f), kStripCentre, kStripSize);
    Plain(strip, kStripColor);
    ty::Transform& s = strip.GetTransform();
    ty::SceneObject& accent = ty::SceneObject::Create("Notification accent", &s);
    // The anchors span the parent's whole left edge, so the bar takes its height from the strip
    // and the size's 0 adds nothing to it.
    accent.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 0.5f), Vec2(0.0f),
                                       Vec2(kAccentWidth, 0.0f));
    Plain(accent, ui::kButton);
    // Three accent widths come off the strip: 960 - 3 * 16 = 912 units for both labels, which are
    // shifted 16 units right to make room for the bar.
    const float textWidth = kStripSize.x - 3.0f * kAccentWidth;
    ty::TextLabel& title = ui::Label(s, "Notification title", notice.title, Vec2(0.5f),
                                     Vec2(kAccentWidth, 26.0f), Vec2(textWidth, 50.0f), 40.0f);
    title.style.bold = true;
    title.style.wrap = false;
    ty::TextLabel& text = ui::Label(s, "Notification text", notice.text, Vec2(0.5f),
                                    Vec2(kAccentWidth, -28.0f), Vec2(textWidth, 46.0f), 32.0f);
    text.style.wrap = false;
    return ty::Ref<ty::SceneObject>(&canvas.GetObject());
}

}  // namespace content

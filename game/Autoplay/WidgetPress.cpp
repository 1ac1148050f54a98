/*
 * Finds widgets by name and decides whether a tap in the middle of one would really reach it.
 * CanPress joins the checks of state, screen bounds and what lies on top, and PressIfReady taps
 * the very point that was checked. The result holds only for the moment of asking, as the tap is
 * queued and played over later frames.
 */
#include "game/Autoplay/WidgetPress.h"

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Autoplay/ScriptedPointer.h"

namespace KestroGames::Autoplay {

// Without a UiRect the answer is the screen's origin, which a caller cannot tell from a real
// centre.
ty::Vec2 WidgetCentre(const ty::SceneObject& widget) {
    const ty::UiRect* rect = widget.Get<ty::UiRect>();
    return rect ? rect->ScreenRect().Center() : ty::Vec2(0.0f);
}

bool OnScreen(ty::Vec2 point, float margin) {
    return point.x >= margin && point.y >= margin && point.x <= float(ty::Screen::Width()) - margin &&
           point.y <= float(ty::Screen::Height()) - margin;
}

bool TopmostAt(const ty::SceneObject& widget, ty::Vec2 point) {
    ty::UiSystem* ui = ty::UiSystem::Find();
    if (!ui)
        return false;
    const ty::Graphic* hit = ui->Raycast(point);
    // Climbs from the graphic that was hit, so a label or picture inside a button counts as the
    // button, while a panel lying over it does not.
    for (const ty::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        if (&t->GetObject() == &widget)
            return true;
    }
    return false;
}

bool InterfaceFreeAt(ty::Vec2 point) {
    // As the press router sees it: the menu closer is background, a machine's in-world menu is a widget.
    ty::UiSystem* ui = ty::UiSystem::Find();
    // With no interface at all the point is free, whereas TopmostAt answers false in that case.
    return !ui || !ui->CoversScreenPoint(point);
}

bool CanPress(const ty::Button* button) {
    // Null is accepted, so the result of FindButton can be passed straight in.
    if (!button || !button->IsInteractable() || !button->GetObject().IsActiveInTree())
        return false;
    // Only the centre is tested: a button covered there is refused even if its edges show.
    const ty::Vec2 centre = WidgetCentre(button->GetObject());
    return OnScreen(centre) && TopmostAt(button->GetObject(), centre);
}

bool PressIfReady(ScriptedPointer& pointer, const ty::Button* button) {
    if (!CanPress(button))
        return false;
    // Also false when the pointer's queue has no room for the tap.
    return pointer.Tap(WidgetCentre(button->GetObject()));
}

ty::Canvas* ShownCanvas(std::string_view name) {
    ty::UiSystem* ui = ty::UiSystem::Find();
    if (!ui)
        return nullptr;
    for (ty::Canvas* canvas : ui->Canvases()) {
        if (canvas && canvas->GetObject().Name() == name && canvas->GetObject().IsActiveInTree())
            return canvas;
    }
    return nullptr;
}

// Searches depth first from the root itself and ignores whether objects are active, so callers
// have to check that.
ty::SceneObject* FindNamed(ty::Transform& root, std::string_view name) {
    if (root.GetObject().Name() == name)
        return &root.GetObject();
    for (ty::Transform* child : root.Children()) {
        if (ty::SceneObject* found = FindNamed(*child, name))
            return found;
    }
    return nullptr;
}

// Only the first object of that name is looked at; if it carries no Button the result is null,
// even when a later namesake has one.
ty::Button* FindButton(ty::Transform& root, std::string_view name) {
    ty::SceneObject* object = FindNamed(root, name);
    return object ? object->Get<ty::Button>() : nullptr;
}

}  // namespace KestroGames::Autoplay

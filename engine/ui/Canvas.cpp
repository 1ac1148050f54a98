/*
 * Builds canvas objects and keeps a screen canvas's transform mapping canvas units onto screen
 * points. ScaleFactor() picks the scale, Size() divides the screen by it, and Sync() writes it,
 * with the screen centre, into the transform. World canvases stay out of that mapping: their
 * factor is 1 and Sync() leaves their transform alone.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace ty {

Canvas& Canvas::CreateScreen(std::string name, int sortOrder) {
    SceneObject& object = SceneObject::Create(std::move(name));
    object.Add<UiRect>();
    Canvas& canvas = object.Add<Canvas>();
    // Called for its side effect: Rect() points the UiRect back at this canvas.
    canvas.Rect();
    canvas.sortOrder = sortOrder;
    canvas.Sync();
    return canvas;
}

Canvas& Canvas::CreateWorld(std::string name, Vec2 size, float unitsPerMetre, Transform* parent) {
    SceneObject& object = SceneObject::Create(std::move(name), parent);
    UiRect& rect = object.Add<UiRect>();
    rect.SetSizeDelta(size);
    Canvas& canvas = object.Add<Canvas>();
    canvas.mode = CanvasMode::World;
    canvas.Rect();
    // 100 units per metre give a scale of 0.01, so a panel 200 units wide spans 2 world units
    // under an unscaled parent. Zero or a negative value gives 1.
    float scale = unitsPerMetre > 0.0f ? 1.0f / unitsPerMetre : 1.0f;
    object.GetTransform().SetLocalScale(Vec3(scale, scale, scale));
    return canvas;
}

float Canvas::ScaleFactor() const {
    if (mode == CanvasMode::World)
        return 1.0f;
    Vec2 screen{float(Screen::Width()), float(Screen::Height())};
    Vec2 reference = glm::max(referenceSize, Vec2(1.0f));
    Vec2 ratio = screen / reference;
    switch (fit) {
        case CanvasFit::MatchWidth:
            return ratio.x;
        case CanvasFit::MatchHeight:
            return ratio.y;
        case CanvasFit::Inside:
            break;
    }
    // The smaller ratio keeps the whole reference visible: a 540 x 1200 screen over 1080 x 1920
    // gives 0.5 and 0.625, so the scale is 0.5 and Size() is 1080 x 2400.
    return std::min(ratio.x, ratio.y);
}

Vec2 Canvas::Size() const {
    if (mode == CanvasMode::World)
        return Rect().SizeDelta();
    // The floor avoids a division by zero when the screen has no width or height.
    float s = std::max(ScaleFactor(), 1e-6f);
    return Vec2(float(Screen::Width()), float(Screen::Height())) / s;
}

UiRect& Canvas::Rect() const {
    if (UiRect* cached = rect_.Get())
        return *cached;
    UiRect* rect = Get<UiRect>();
    if (!rect)
        rect = &GetObject().Add<UiRect>();
    rect->ownCanvas_ = const_cast<Canvas*>(this);
    rect_ = rect;
    return *rect;
}

void Canvas::Sync() const {
    Rect();
    if (mode != CanvasMode::Screen)
        return;
    float s = ScaleFactor();
    Vec3 centre(float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f, 0.0f);
    Transform& t = GetTransform();
    if (!t.Parent()) {
        if (t.LocalPosition() != centre)
            t.SetLocalPosition(centre);
        if (t.LocalRotation() != IdentityRotation())
            t.SetLocalRotation(IdentityRotation());
        if (t.LocalScale() != Vec3(s, s, 1.0f))
            t.SetLocalScale(Vec3(s, s, 1.0f));
        return;
    }
    // Sync() runs on every rectangle query, so the flag limits the warning to one per canvas.
    if (!warnedParent_) {
        warnedParent_ = true;
        Log::Warning(
            "Canvas '{}' covers the screen but has a parent; make it a root object so the parent "
            "cannot move it",
            GetObject().Name());
    }
    Vec3 parentScale = t.Parent()->WorldScale();
    // Dividing by the parent's world scale cancels it: s = 0.5 under a parent scaled by 2 gives
    // 0.25 here, which is 0.5 in the world again.
    Vec3 wanted(s / std::max(parentScale.x, 1e-6f), s / std::max(parentScale.y, 1e-6f), 1.0f);
    if (t.Position() != centre)
        t.SetPosition(centre);
    if (t.Rotation() != IdentityRotation())
        t.SetRotation(IdentityRotation());
    if (t.LocalScale() != wanted)
        t.SetLocalScale(wanted);
}

void Canvas::OnWake() {
    // This check must come before Rect(), which adds a missing UiRect and would hide its absence.
    if (!Get<UiRect>())
        Log::Warning("Canvas '{}' has no UiRect; one was added (use Canvas::CreateScreen or CreateWorld)",
                     GetObject().Name());
    Rect();
}

void Canvas::OnEnabled() {
    if (UiSystem* ui = UiSystem::Find())
        ui->RegisterCanvas(*this);
}

void Canvas::OnDisabled() {
    if (UiSystem* ui = UiSystem::Find())
        ui->UnregisterCanvas(*this);
}

}  // namespace ty

#include "game/LevelKit/FloatingJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Template/GameManager.h"

namespace {

void Show(const ty::Ref<ty::UiRect>& part, bool shown) {
    if (part && part->GetObject().IsActive() != shown)
        part->GetObject().SetActive(shown);
}

// Centres `part` on the screen point `at`, in its parent rectangle's units.
void PlaceAt(ty::UiRect& part, ty::Vec2 at) {
    const ty::UiRect* parent = part.ParentRect();
    ty::Vec2 local;
    if (!parent || !parent->ScreenPointToLocal(at, local))
        return;
    const ty::Vec2 pivotShift = (part.Pivot() - ty::Vec2(0.5f)) * part.Size();
    part.GetTransform().SetLocalPosition({local.x + pivotShift.x, local.y + pivotShift.y, 0.0f});
}

}  // namespace

void FloatingJoystick::Press(ty::Vec2 point) {
    origin_ = point;
    direction_ = ty::Vec2(0.0f);
    held_ = true;
    PlaceLook();
}

void FloatingJoystick::PullTo(ty::Vec2 point) {
    if (!held_)
        return;
    if (!(radius > 0.0f)) {
        direction_ = ty::Vec2(0.0f);
        PlaceLook();
        return;
    }
    ty::Vec2 pull = (point - origin_) / radius;
    const float length = glm::length(pull);
    if (length < deadZone)
        pull = ty::Vec2(0.0f);
    else if (length > 1.0f)
        pull /= length;
    direction_ = pull;
    PlaceLook();
}

void FloatingJoystick::Release() {
    held_ = false;
    direction_ = ty::Vec2(0.0f);
    PlaceLook();
}

void FloatingJoystick::PlaceLook() {
    Show(baseRing, held_);
    Show(knob, held_);
    if (!held_)
        return;
    if (baseRing) {
        // The ring spans the radius however the canvas is scaled to the screen.
        if (const ty::UiRect* parent = baseRing->ParentRect(); parent && radius > 0.0f) {
            const float pointsPerUnit = parent->ScreenScale();
            if (pointsPerUnit > 0.0f)
                baseRing->SetSize(ty::Vec2(2.0f * radius / pointsPerUnit));
        }
        PlaceAt(*baseRing, origin_);
    }
    if (knob)
        PlaceAt(*knob, origin_ + direction_ * radius);
}

void FloatingJoystick::OnEnabled() {
    GameManager::OnLevelEnd.Add(this, [this] {
        Press(ty::Input::PointerPosition());
        Release();
    });
    // Shown under a finger that is already down (the tap that started the level goes on as the drag).
    if (ty::Input::PointerHeld() && !ty::Input::PointerPressed())
        Press(ty::Input::PointerPosition());
    else
        PlaceLook();
}

void FloatingJoystick::OnDisabled() {
    GameManager::OnLevelEnd.Remove(this);
    Release();
}

void FloatingJoystick::OnFrame() {
    if (ty::Input::PointerPressed()) {
        const ty::UiSystem* ui = ignorePressesOnWidgets ? ty::UiSystem::Find() : nullptr;
        if (!ui || !ui->PressStartedOnWidget())
            Press(ty::Input::PointerPosition());
    }
    if (held_ && ty::Input::PointerHeld())
        PullTo(ty::Input::PointerPosition());
    if (ty::Input::PointerReleased())
        Release();
    // Every frame, so the look follows a canvas that changed shape and starts hidden.
    PlaceLook();
}

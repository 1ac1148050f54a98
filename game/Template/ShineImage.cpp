/*
 * Moves its object along one axis at constant speed and puts it back at the start after it passes
 * the far end.
 */
#include "game/Template/ShineImage.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"

void ShineImage::OnWake() {
    rect = Get<ty::UiRect>();
    if (!rect)
        ty::Log::Warning("ShineImage '{}': no rectangle to sweep", GetObject().Name());
    BackToStart();
}

void ShineImage::BackToStart() {
    GetTransform().SetLocalPosition(ty::Vec3(startPos, 0.0f));
}

void ShineImage::OnFrame() {
    ty::Transform& t = GetTransform();
    const ty::Vec3 p = t.LocalPosition();
    // The end is the start coordinate negated: from x = -200 the strip runs until x exceeds 200.
    if (moveUp ? p.y > -startPos.y : p.x > -startPos.x)
        BackToStart();
    const ty::Vec3 direction = moveUp ? ty::Vec3(0.0f, 1.0f, 0.0f) : ty::Vec3(1.0f, 0.0f, 0.0f);
    t.SetLocalPosition(t.LocalPosition() + direction * (moveSpeed * ty::Time::Delta()));
}

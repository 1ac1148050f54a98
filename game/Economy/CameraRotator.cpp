#include "game/Economy/CameraRotator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"
#include "game/Template/KestroGamesUtils.h"

namespace KestroGames {

using ty::Vec3;

void CameraRotator::OnWake() {
    if (!camera)
        return;
    startRot = camera->Rotation();
    startPos = camera->Position();
}

void CameraRotator::OnEnabled() {
    lastDir = 0;
    if (!camera)
        return;
    if (startPos != Vec3(1.0f, 1.0f, 1.0f))
        camera->SetPosition(startPos);
    if (startRot != ty::IdentityRotation())
        camera->SetRotation(startRot);
}

bool CameraRotator::InsideRect(ty::Vec2 point) const {
    if (!mapRect)
        return true;
    ty::Vec2 local;
    return mapRect->ScreenPointToLocal(point, local) && mapRect->LocalRect().Contains(local);
}

void CameraRotator::Orbit(float degrees) {
    if (!camera || !lookAtTarget)
        return;
    const ty::Quat turn = ty::AngleAxis(degrees, Vec3(0, 1, 0));
    const Vec3 pivot = lookAtTarget->Position();
    camera->SetPositionAndRotation(pivot + turn * (camera->Position() - pivot), turn * camera->Rotation());
}

int CameraRotator::SideOfStart() const {
    // The orbit only ever turns about world up, so the camera's rotation is startRot turned about up; the
    // sign of that turn's up component (with the scalar part made positive, the shorter way) says which
    // side of the start it stands on. The last drag's direction does not: past half a turn, or after a drag
    // that ended with a small move back, it points the long way round.
    ty::Quat turn = glm::normalize(camera->Rotation()) * glm::inverse(glm::normalize(startRot));
    if (turn.w < 0.0f)
        turn = -turn;
    if (turn.y == 0.0f)
        return lastDir;
    return turn.y > 0.0f ? 1 : -1;
}

void CameraRotator::OnFrame() {
    if (!camera)
        return;
    using Utils::KestroGamesUtils;
    if (ty::Input::PointerPressed())
        x = KestroGamesUtils::GetMouseInputVector2().x;
    if (!ty::Input::PointerHeld()) {
        const float dot = std::abs(glm::dot(glm::normalize(camera->Rotation()), glm::normalize(startRot)));
        const float angle = dot > 0.999999f ? 0.0f : ty::AngleBetween(camera->Rotation(), startRot);
        if (angle > 0.0f)
            Orbit(angle * orbitalVelocity * ty::Time::Delta() * float(-SideOfStart()));
        return;
    }
    if (!InsideRect(ty::Input::PointerPosition()))
        return;
    x = KestroGamesUtils::GetMouseInputVector2().x;
    Orbit(x * rotationSpeed * ty::Time::Delta());
    lastDir = x > 0.0f ? 1 : -1;
}

}  // namespace KestroGames

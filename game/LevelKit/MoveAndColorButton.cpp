/*
 * Flips between two states on each matching entry, working from the position and material stored
 * at wake-up.
 */
#include "game/LevelKit/MoveAndColorButton.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/LevelKit/LevelKitRules.h"

void MoveAndColorButton::OnWake() {
    upPosition_ = GetTransform().LocalPosition();
    if (mesh)
        upMaterial_ = mesh->SharedMaterial();
}

void MoveAndColorButton::OnTriggerBegin(ty::Collider& other) {
    if (!LevelKit::InLayerMask(playerLayer, LevelKit::EnteringObject(other).Layer()))
        return;
    pressed = !pressed;
    // Without a pressed material the button keeps its own.
    if (mesh)
        mesh->SetSharedMaterial(pressed && pressedMaterial ? pressedMaterial : upMaterial_);
    // Both positions derive from upPosition_, so repeated presses add no drift.
    GetTransform().SetLocalPosition(pressed ? upPosition_ - ty::Vec3(0.0f, moveDistance, 0.0f) : upPosition_);
    if (pressed && particles)
        particles->Play();
    TriggerEnter(pressed);
}

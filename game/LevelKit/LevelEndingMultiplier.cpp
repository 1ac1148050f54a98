#include "game/LevelKit/LevelEndingMultiplier.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Contact.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "game/LevelKit/LevelKitRules.h"
#include "game/Template/GameManager.h"

void LevelEndingMultiplier::SetUp() {
    const ty::Vec3 s = GetTransform().LocalScale();
    ty::Transform* root = labelRoot ? labelRoot.Get() : labelText ? &labelText->GetTransform() : nullptr;
    // The label lies flat on the step: its y runs along the step's depth and its z along the height.
    if (root)
        root->SetLocalScale(ty::Vec3(1.0f / s.x, 1.0f / s.z, 1.0f / s.y));
    if (labelText)
        labelText->SetText("x" + std::to_string(multiplyAmount));
    if (mesh)
        mat = mesh->SharedMaterial();
    if (collectible)
        collectible->SetActive(false);
}

void LevelEndingMultiplier::OnContactBegin(const ty::Contact& contact) {
    if (blink || !contact.otherObject || !LevelKit::InLayerMask(playerLayer, contact.otherObject->Layer()))
        return;
    if (contact.otherObject->GetTransform().Position().y <= GetTransform().Position().y)
        return;
    StartRoutine(Blink());
}

ty::Routine LevelEndingMultiplier::Blink() {
    if (!LevelKit::LevelBeingPlayed())
        co_return;
    blink = true;
    GameManager::Instance->SetMultiply(multiplyAmount);
    // Every step landed on in this frame has reported by the end of it; only the highest wins the level.
    co_await ty::EndOfFrame();
    if (!GameManager::Instance || GameManager::Instance->lvlMultiplier != multiplyAmount)
        co_return;
    GameManager::Instance->LevelFinish(true);
    if (!mesh || !white) {
        ty::Log::Warning("LevelEndingMultiplier '{}': no mesh or flash material; the step does not flash",
                         GetObject().Name());
        co_return;
    }
    for (int i = 0; i < kFlashes; ++i) {
        mesh->SetSharedMaterial(i % 2 == 0 ? white : mat);
        co_await ty::Seconds(kFlashSeconds);
    }
}

/*
 * Runs the burn as a single routine that recolours the skin frame by frame, with isBurning as the
 * lock against a second one. startColor links the burn to the shop: the routine stores the skin's
 * colour there when it starts, and SkinChange may replace it while the burn runs. Enabling the
 * component clears up after a burn that was cut short.
 */
#include "game/Course/BurningRagdoll.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/Shop/ShopItemData.h"
#include "game/Shop/SkinCharacter.h"

namespace KestroGames::Tumbleyard {

void BurningRagdoll::OnEnabled() {
    // Registered under this object's pointer, which is the key OnDisabled removes it by; without
    // that removal the lambda could run on a destroyed component.
    SkinCharacter::onSkinChange.Add(this, [this](const ShopItemData& item) { SkinChange(item); });
    // Deactivating the object ended a running burn: the figure must not stay charred or locked out.
    if (isBurning && !IsRoutineRunning(burning_)) {
        isBurning = false;
        SetColor(startColor);
        ShowParticle(false);
    }
}

void BurningRagdoll::OnDisabled() {
    SkinCharacter::onSkinChange.Remove(this);
}

void BurningRagdoll::SkinChange(const ShopItemData& item) {
    if (!item.skinColor) {
        ty::Log::Warning(
            "BurningRagdoll '{}': the equipped item '{}' has no skinColor material; the burn "
            "keeps returning to the colour it had",
            GetObject().Name(), item.itemName);
        return;
    }
    startColor = item.skinColor->GetColor(ty::Material::kBaseColor);
}

void BurningRagdoll::Burn() {
    if (isBurning)
        return;
    isBurning = true;
    burning_ = StartRoutine(Burning());
    if (!burning_)
        isBurning = false;  // an inactive figure cannot burn
}

bool BurningRagdoll::ReadColor(ty::Vec4& color) const {
    // On failure the caller's colour is untouched, so startColor keeps its last value.
    if (!meshRenderer || !meshRenderer->SharedMaterial())
        return false;
    color = meshRenderer->SharedMaterial()->GetColor(ty::Material::kBaseColor);
    return true;
}

void BurningRagdoll::SetColor(const ty::Vec4& color) {
    // The figure's parts share one skin, so the whole figure chars; each figure has a skin of its own.
    if (meshRenderer && meshRenderer->SharedMaterial())
        meshRenderer->SharedMaterial()->SetColor(ty::Material::kBaseColor, color);
}

void BurningRagdoll::ShowParticle(bool show) {
    if (particle)
        particle->SetActive(show);
}

ty::Routine BurningRagdoll::Burning() {
    ShowParticle(true);
    if (!ReadColor(startColor))
        ty::Log::Warning(
            "BurningRagdoll '{}': meshRenderer or its material is not set; the fire shows but the "
            "skin keeps its colour",
            GetObject().Name());
    co_await ty::EndOfFrame();

    float elapsed = 0.0f;
    // With a burnDuration of zero the body never runs, so the division below cannot be by zero.
    while (elapsed < burnDuration) {
        elapsed += ty::Time::Delta();
        // With a duration of 5 s, 2.5 s gives an even mix; the clamp stops the last frame from
        // overshooting burnedColor.
        SetColor(glm::mix(startColor, burnedColor, ty::Clamp01(elapsed / burnDuration)));
        co_await ty::NextFrame();
    }
    co_await ty::Seconds(burnTime);

    elapsed = 0.0f;
    while (elapsed < burnDuration) {
        elapsed += ty::Time::Delta();
        // startColor is read afresh on each pass, so a skin equipped during the burn is what the
        // fade ends on.
        SetColor(glm::mix(burnedColor, startColor, ty::Clamp01(elapsed / burnDuration)));
        co_await ty::EndOfFrame();
    }
    co_await ty::EndOfFrame();
    // The lock opens only after the fade back; a burn started earlier would store a half-charred
    // colour as the one to return to.
    isBurning = false;
    ShowParticle(false);
}

}  // namespace KestroGames::Tumbleyard

/*
 * Switches a set of bulbs between two materials from trigger events. The first frame records the
 * dark material, entering applies the lit one, and leaving restores the dark one depending on
 * height. Both switches go through one method, which also plays the effects.
 */
#include "game/Template/LightBulbColor.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/Template/GameManager.h"

void LightBulbColor::OnFirstFrame() {
    if (m_lightbulbMesh.empty() || !m_lightbulbMesh[0] || m_lightbulbMesh[0]->Materials().empty()) {
        ty::Log::Warning("LightBulbColor '{}': no first bulb to take the dark material from",
                         GetObject().Name());
        return;
    }
    // This one material is later applied to the whole row, so the bulbs are expected to share
    // their dark look. It must be read before the first lighting replaces it.
    startMat = m_lightbulbMesh[0]->Materials()[0];
}

void LightBulbColor::OnTriggerBegin(ty::Collider& other) {
    if (!other.GetObject().HasTag(kPlayerTag))
        return;
    if (multiplyAmount > 0) {
        if (GameManager::Instance)
            GameManager::Instance->SetMultiply(multiplyAmount);
        else
            ty::Log::Warning("LightBulbColor '{}': no GameManager to raise the multiplier",
                             GetObject().Name());
    }
    ChangeColor(true);
}

void LightBulbColor::OnTriggerEnd(ty::Collider& other) {
    if (!other.GetObject().HasTag(kPlayerTag))
        return;
    // Leaving at or above this object's height keeps the bulbs lit.
    if (other.GetTransform().Position().y < GetTransform().Position().y)
        ChangeColor(false);
}

void LightBulbColor::ChangeColor(bool on) {
    const ty::MaterialRef& material = on ? m_lightMat : startMat;
    // Without a material the bulbs keep their present one, but the effects below still play, for
    // going dark as well as for lighting up.
    for (const ty::Ref<ty::MeshRenderer>& bulb : m_lightbulbMesh)
        if (bulb && material)
            bulb->SetMaterial(0, material);
    for (const ty::Ref<ty::ParticleEffect>& effect : ps)
        if (effect)
            effect->Play();
}

/*
 * Both kinds of effect are polled every frame, and one still playing keeps the object shown; an
 * object with neither is hidden at its first frame.
 */
#include "game/Template/DeactivateWhenFinished.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/UiParticleEffect.h"

void DeactivateWhenFinished::OnFrame() {
    bool playing = false;
    if (const auto* effect = Get<ty::ParticleEffect>())
        playing = playing || effect->IsPlaying();
    if (const auto* effect = Get<ty::UiParticleEffect>())
        playing = playing || effect->IsPlaying();
    if (!playing)
        GetObject().SetActive(false);
}

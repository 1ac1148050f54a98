/*
 * Polls the pointer each frame and starts the effect on release.
 */
#include "game/LevelKit/PlayOnMouseUp.h"

#include "engine/input/Input.h"
#include "engine/render/ParticleEffect.h"

void PlayOnMouseUp::OnFrame() {
    if (particles && ty::Input::PointerReleased())
        particles->Play();
}

/*
 * Picks one of two icons from the master volume on enable; toggling later inverts each icon's own
 * state without reading the volume again.
 */
#include "game/Template/SoundButton.h"

#include "engine/audio/AudioSystem.h"

void SoundButton::OnEnabled() {
    const float volume = ty::Audio::MasterVolume();
    // At exactly one half neither icon shows.
    if (activeObject)
        activeObject->SetActive(volume > 0.5f);
    if (disableObject)
        disableObject->SetActive(volume < 0.5f);
}

void SoundButton::ToggleButton() {
    if (activeObject)
        activeObject->SetActive(!activeObject->IsActive());
    if (disableObject)
        disableObject->SetActive(!disableObject->IsActive());
}

/*
 * Builds the sound manager unless one already exists, giving it child objects that each hold one
 * audio source. Three synthesised clips are shared between those sources, which differ in volume.
 */
#include "content/CourseSceneSounds.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/SceneObject.h"
#include "game/Template/SoundManager.h"

namespace content {

namespace {

ty::AudioSource& Source(ty::SceneObject& manager, std::string name, ty::ClipRef clip, float volume) {
    ty::SceneObject& o = ty::SceneObject::Create(std::move(name), &manager.GetTransform());
    auto& source = o.Add<ty::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    return source;
}

}  // namespace

void EnsureCourseSoundManager() {
    if (SoundManager::Instance)
        return;
    // Its own root: keeping it across scenes carries its root along, which must not be the course.
    ty::SceneObject& o = ty::SceneObject::Create("Sound manager");
    // Switched off while the sources are made and assigned, so the manager wakes with its fields
    // filled; the last line switches it on.
    o.SetActive(false);
    auto& sounds = o.Add<SoundManager>();
    const ty::ClipRef click = ty::GameSounds::Click();
    const ty::ClipRef ting = ty::GameSounds::CoinTing();
    const ty::ClipRef ding = ty::GameSounds::Ding();
    sounds.openMenuSound = &Source(o, "Open menu sound", click, 0.6f);
    sounds.closeMenu = &Source(o, "Close menu sound", click, 0.4f);
    sounds.earnMoneySound = &Source(o, "Earn money sound", ting, 0.7f);
    sounds.addCargo = &Source(o, "Cargo sound", ting, 0.5f);
    sounds.upgradeSounds.emplace_back(&Source(o, "Upgrade sound", ding, 0.8f));
    // The same source as earnMoneySound, not a copy, so a volume or clip change made through
    // either reaches both.
    sounds.getMoney.emplace_back(sounds.earnMoneySound);
    sounds.coins.emplace_back(&Source(o, "Coin sound", ting, 0.3f));
    o.SetActive(true);
}

}  // namespace content

/*
 * Plays sounds and a haptic pulse through one instance that outlives scene changes. Static calls
 * do nothing until that instance exists, then ask Pass whether enough time has gone by on the
 * shared timer.
 */
#include "game/Template/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/services/Service.h"
#include "game/Template/GameManager.h"

void SoundManager::OnWake() {
    // A second manager destroys its own object, so the first one keeps its place and its timer.
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void SoundManager::OnEnabled() {
    GameManager::OnLevelWin.Add(this, [this] { LevelClear(); });
    GameManager::OnLevelFail.Add(this, [this] { LevelFail(); });
    GameManager::OnLevelEnd.Add(this, [this] { LevelEnd(); });
}

void SoundManager::OnDisabled() {
    GameManager::OnLevelWin.Remove(this);
    GameManager::OnLevelFail.Remove(this);
    GameManager::OnLevelEnd.Remove(this);
}

bool SoundManager::Pass(float guard) {
    const float now = ty::Time::Now();
    // The caller chooses the wait: 0.3 seconds after the last sound, Upgrade (0.2) passes while
    // EarnMoney (0.5) is refused. A refusal leaves the timer alone, so repeated calls cannot
    // postpone the next sound.
    if (now - timer < guard)
        return false;
    timer = now;
    return true;
}

void SoundManager::Play(const ty::Ref<ty::AudioSource>& source) {
    if (source)
        source->Play();
}

void SoundManager::PlayRandomUpgrade() {
    if (upgradeSounds.empty())
        return;
    Play(upgradeSounds[size_t(ty::GameRandom().Range(0, int(upgradeSounds.size())))]);
}

void SoundManager::OpenMenu() {
    if (Instance && Instance->Pass(0.2f))
        Play(Instance->openMenuSound);
}

void SoundManager::Upgrade(int /*n*/) {
    if (Instance && Instance->Pass(0.2f))
        Instance->PlayRandomUpgrade();
}

void SoundManager::UpgradeVideo() {
    if (Instance && Instance->Pass(0.1f))
        Instance->PlayRandomUpgrade();
}

void SoundManager::EarnMoney() {
    if (Instance && Instance->Pass(0.5f))
        Play(Instance->earnMoneySound);
}

void SoundManager::EarnMoneyVideo() {
    // No guard here: this sound neither waits for the shared timer nor restarts it.
    if (Instance)
        Play(Instance->earnMoneySound);
}

void SoundManager::AddCargo() {
    if (Instance && Instance->Pass(0.5f))
        Play(Instance->addCargo);
}

void SoundManager::PlaySoundOfType(SoundType /*soundType*/) {
    Pass(0.3f);
}

void SoundManager::HarderObstaHit() {
    // Strictly more than the guard, unlike the sounds.
    if (!(ty::Time::Now() - timer > 0.1f))
        return;
    if (ty::Haptics* haptics = ty::FindService<ty::Haptics>())
        haptics->Play(ty::HapticPreset::RigidImpact);
    // Restarted even when no haptics service was found, so a hit also holds back guarded sounds.
    timer = ty::Time::Now();
}

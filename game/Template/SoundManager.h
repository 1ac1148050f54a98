// SoundManager: the interface and event sounds and the heavy-hit haptic pulse. Every guarded sound shares
// one guard time, so a burst of calls in the same moment gives a single sound.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ty {
class AudioSource;
}

class SoundManager : public ty::Component {
  public:
    enum class SoundType { none, normalObsta, harderObsta, protection, metall, glass, enemyHit };

    static inline ty::Ref<SoundManager> Instance;

    float timer = -1000.0f;  // long before the game starts, so the first sound always plays
    ty::Ref<ty::AudioSource> addCargo;
    ty::Ref<ty::AudioSource> openMenuSound;
    ty::Ref<ty::AudioSource> earnMoneySound;
    ty::Ref<ty::AudioSource> closeMenu;
    std::vector<ty::Ref<ty::AudioSource>> upgradeSounds;
    std::vector<ty::Ref<ty::AudioSource>> getMoney;
    int moneyIndex = 0;
    std::vector<ty::Ref<ty::AudioSource>> coins;
    int coinIndex = 0;
    float enemyTimer = 0.0f;

    static void OpenMenu();
    static void CloseMenu() {}
    static void Upgrade(int n);
    static void UpgradeVideo();
    static void EarnMoney();
    static void EarnMoneyVideo();
    static void AddCargo();

    void Coin() {}
    void PlaySoundOfType(SoundType soundType);
    void HarderObstaHit();
    void PlayFootSteps() {}
    void StopFootSteps() {}
    void LevelClear() {}
    void LevelFail() {}
    void LevelEnd() {}

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    // True (and the guard restarted) when at least `guard` seconds passed since the last sound let through.
    bool Pass(float guard);
    void PlayRandomUpgrade();
    static void Play(const ty::Ref<ty::AudioSource>& source);
};

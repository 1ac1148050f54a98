/*
 * Loads a scene by index once the consent key is in the settings store. The consent event calls
 * Init, whose routine waits for the key, puts the overlay up, lets frames pass and then loads.
 */
#include "game/Services/LoadingScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "game/Services/PrivacyManager.h"

void LoadingScenes::OnWake() {
    if (Instance && Instance.Get() != this) {
        ty::Destroy(GetObject());
        return;
    }
    Instance = this;
    ty::KeepAcrossScenes(GetObject());
}

void LoadingScenes::OnEnabled() {
    PrivacyManager::OnInitialize.Add(this, [this] {
        // A copy on its way out hears the event until the end of its frame; only the kept one loads.
        if (Instance.Get() == this)
            Init();
    });
}

void LoadingScenes::OnDisabled() {
    PrivacyManager::OnInitialize.Remove(this);
}

void LoadingScenes::Init() {
    LoadLevel(kFirstCourseIndex);
}

void LoadingScenes::LoadLevel(int l) {
    StartRoutine(LevelRoutine(l));
}

ty::Routine LoadingScenes::LevelRoutine(int index) {
    // HideTOSMenu writes the key before raising the event, so on that path one frame is enough.
    while (!isInitialized) {
        co_await ty::EndOfFrame();
        isInitialized = ty::Settings().Has(PrivacyManager::consentKey);
    }
    if (loadingScreen)
        loadingScreen->SetActive(true);
    // Lets the overlay be drawn before the load begins.
    for (int i = 0; i < kFramesBeforeLoad; ++i)
        co_await ty::EndOfFrame();
    ty::Scenes::Load(index);
    if (loadingScreen)
        loadingScreen->SetActive(false);
}

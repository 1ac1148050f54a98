// LoadingScenes: the start scene's loader — once the consent step is over it shows the loading overlay
// and loads the first course scene. It lives for the whole run and loads the first course every time the
// consent step reports that it is done (PrivacyManager::OnInitialize). The first copy wins and is kept
// across scene loads; a later copy destroys its object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class LoadingScenes : public ty::Component {
  public:
    static inline ty::Ref<LoadingScenes> Instance;
    static constexpr int kFirstCourseIndex = 1;
    static constexpr int kFramesBeforeLoad = 3;

    // Configuration (scene data).
    ty::Ref<ty::SceneObject> loadingScreen;

    bool isInitialized = false;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // The handler of the consent step's end: loads the first course.
    void Init();
    void LoadLevel(int l);

  private:
    ty::Routine LevelRoutine(int index);
};

// SceneLoader: the course scene's start — make sure the scene of the stored course level is the one
// running, show the loading overlay, restore the course save, then fill the bar and reveal the course.
//
// The build list holds `scenesToSkip` scenes before the first course scene (the start scene); the course
// level picks a course scene round the `courseScenes` that follow (0: the rest of the list — set it when
// development scenes come after the courses). With `scenesToSkip` 0 every course scene stays and
// loads its save whatever the level. The overlay is the scene's one loading overlay, shared with the
// Player's LoadingScreen(). The last copy to wake becomes Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace ty {
class Image;
class TextLabel;
}  // namespace ty

class SceneLoader : public ty::Component {
  public:
    static inline ty::Ref<SceneLoader> Instance;
    static constexpr const char* kLoadingText = "Loading...";
    // Where the bar stands while the save loads, and how fast it fills afterwards (per second of frame time).
    static constexpr float kLoadStartProgress = 0.2f;
    static constexpr float kFillPerSecond = 2.0f;

    // Configuration (scene data).
    ty::Ref<ty::SceneObject> parent;
    ty::Ref<ty::Image> loadingBar;
    ty::Ref<ty::TextLabel> loadingText;
    int scenesToSkip = 0;
    int courseScenes = 0;

    int currentLevel = 0;

    void OnWake() override;
    void OnFirstFrame() override;

    void LoadSceneByIndex(int index);
    // The build index the course level `index` runs in (see above) among `courseCount` course scenes; -1
    // when there are none.
    static int TargetSceneIndex(int index, int scenesToSkip, int courseCount);

    float Progress() const { return progress_; }
    bool IsRevealed() const { return revealed_; }

  private:
    ty::Routine GameStart();
    void SetBar(float amount);

    float progress_ = 0.0f;
    bool revealed_ = false;
};

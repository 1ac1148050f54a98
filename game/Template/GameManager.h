// GameManager: the game's top-level screen state (main menu, play, level won, game over) and the level
// events the rest of the game listens to. It also counts the coins of the level, keeps the level's best
// multiplier and owns the vibration and sound switches (neither is stored).
//
// The first copy wins; a later copy destroys its own object. The live one survives scene loads.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace ty {
class Toggle;
}
class ConfigButton;

class GameManager : public ty::Component {
  public:
    enum class PageState : int { MainMenu = 0, Play = 1, LevelWin = 2, GameOver = 3 };
    using GameDelegate = std::function<void()>;

    static inline ty::Ref<GameManager> Instance;
    static inline ty::Event<> OnNextLevel;
    static inline ty::Event<> OnPrepareLevel;
    static inline ty::Event<> OnLevelWin;
    static inline ty::Event<> OnLevelEnd;
    static inline ty::Event<> OnLevelFail;
    static inline ty::Event<> OnCollectCoin;

    // Configuration (scene data).
    ty::Ref<ty::SceneObject> TapToPlay;
    ty::Ref<ty::SceneObject> MainMenuCanvas;
    ty::Ref<ty::SceneObject> progressCanvas;
    ty::Ref<ty::SceneObject> LevelwinCanvas;
    ty::Ref<ty::SceneObject> GameOverCanvas;
    ty::Ref<ConfigButton> configBtn;
    ty::Ref<ty::Toggle> vibrationButton;
    std::vector<ty::Ref<ty::SceneObject>> coinImages;

    // State.
    int levelFailCounter = 0;
    bool gameOver = false;  // true whenever no level is being played
    bool vibration = true;
    int currentLevelCoins = 0;
    int coinIndex = 0;
    float endTimer = 0.0f;
    int lvlMultiplier = 0;
    bool prepare = false;

    void OnWake() override;
    void OnFirstFrame() override;

    void SetPageState(PageState state);
    void StartGame();
    void NextLevel();
    void SkipLevel() { NextLevel(); }
    void DEBUGlevel() { NextLevel(); }
    void PlayAgain();
    void Prepare();
    void LevelFinish(bool win);
    void SetMultiply(int amount);
    void OnCoinCollect(int amount, bool showImage);
    void OnNoVibration();
    void ChangeSound();

  private:
    static void Show(const ty::Ref<ty::SceneObject>& layer, bool shown);
};

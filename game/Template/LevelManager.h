// LevelManager: the way to the next course. It owns the next-course button and its small menu, keeps both
// up to date as the wallet and the machines change, and performs the move: the whole wallet is given up,
// the course level counts up by one and the next course scene loads (its own save then starts it).
//
// The button shows once the first machine of the first group reaches `enableButtonAfterLevel`; it can be
// pressed when the wallet holds `price` and every machine stands at least one level below the level the
// hint names. The build list holds `courseScenes` course scenes from build index `firstCourseScene`
// (development scenes may follow them): moving on from the last course opens build index 0, the start
// scene. With `courseScenes` 0 the next build index round the whole list is loaded.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace ty {
class Button;
class TextLabel;
}  // namespace ty

namespace KestroGames {

class Player;
class ProductionManager;

class LevelManager : public ty::Component {
  public:
    static constexpr const char* kHintStart = "Upgrade everything to level ";
    // How long after the first frame the button's place is looked at once more (the machines' levels may
    // arrive late from their store).
    static constexpr float kSecondLookSeconds = 2.0f;

    // Configuration (scene data).
    int enableButtonAfterLevel = 3;
    int upgradeLevelNeededToGoToNextLevel = 50;
    int price = 0;
    ty::Ref<Player> player;
    ty::Ref<ProductionManager> productionManager;
    ty::Ref<ty::SceneObject> nextLevelCanvas;
    ty::Ref<ty::SceneObject> menu;
    ty::Ref<ty::Button> nextLevelButton;
    ty::Ref<ty::SceneObject> available;
    ty::Ref<ty::SceneObject> notAvailable;
    ty::Ref<ty::TextLabel> hintText;
    ty::Ref<ty::TextLabel> priceText;
    int firstCourseScene = 0;
    int courseScenes = 0;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    void GoToNextLevel();
    void CheckAvailability();
    void CheckAvailabilityAfterUpgrade(int l);
    bool AllUpgrades();
    void OpenMenu();
    void CloseMenu();
    void ActivateButton();
    void HideButton();

    // The build index moving on opens from `running` (see above); -1 when the list is empty.
    static int NextSceneIndex(int running, int firstCourseScene, int courseScenes, int sceneCount);

  private:
    bool FindParts();
    int FirstMachineLevel() const;
    void ShowMarkers(bool canMove, bool missing);
    ty::Routine SecondLook();
};

}  // namespace KestroGames

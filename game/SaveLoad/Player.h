// Player: the player's profile in a course scene — the wallet, the course level number, the wallet
// counter on screen and the money events the shop, upgrade and level screens listen to.
//
// Every gain or expense goes through ChangeMoney; the double-income bonus doubles gains that ask for it.
// The course level number is stored under "_level_v000"; the wallet is saved by the course save, not here.
// The last copy to wake becomes Instance.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace ty {
class Image;
class TextLabel;
}  // namespace ty

namespace KestroGames {

class Player : public ty::Component {
  public:
    using PlayerDelegate = std::function<void()>;
    using PlayerFloatDelegate = std::function<void(float f)>;

    static inline ty::Ref<Player> Instance;
    static inline ty::Event<> OnPlayerMoneyChanged;
    static inline ty::Event<float> OnPlayerMoneyChangedAmount;
    static inline ty::Event<> OnPlayerSaved;
    // For position savers; nothing in the game raises it yet.
    static inline ty::Event<> OnPlayerLoaded;
    static constexpr const char* levelkey = "_level_v000";

    // Configuration (scene data).
    ty::Ref<ty::TextLabel> moneyText;
    ty::Ref<ty::SceneObject> loadingScreen;
    ty::Ref<ty::Image> fillLoadingImage;
    int level = 0;
    float money = 0.0f;

    void OnWake() override;

    // Adds `amount` (negative for expenses) to the wallet, rewrites the counter and raises both money
    // events. Gains passed with `getDoubleMoney` are doubled while the double-income bonus runs.
    void ChangeMoney(float amount, bool getDoubleMoney);
    // The stored course level; stores 0 first when there is none. Leaves `level` alone.
    int GetLevel();
    void SetLevel(int value);
    void SavePlayer();
    // Shows the loading overlay and fills its bar over five frames.
    void LoadingScreen();

  private:
    ty::Routine LoadingRoutine();
    void SetLoadingFill(float amount);
};

}  // namespace KestroGames

// ScoreCounter: a level's own score counter — cleared whenever the next level is prepared, counting only
// while a level is played.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace ty {
class TextLabel;
}
class GameManager;

class ScoreCounter : public ty::Component {
  public:
    int score = 0;
    ty::Ref<ty::TextLabel> scoreText;
    std::vector<ty::Ref<ty::SceneObject>> extraScore;
    ty::Ref<GameManager> game;  // taken from GameManager::Instance on the first frame
    int nearMissMulti = 0;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    void PrepareLevel();
    void AddScore(int m);
};

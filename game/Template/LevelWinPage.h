// LevelWinPage: the level-won page. Each time it is shown it fills one of four steps per level played in
// the current group of four, sparkles the step just reached, pairs the current and next level pictures and
// writes "Level N".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace ty {
class Image;
class TextLabel;
}  // namespace ty
namespace KestroGames {
class Player;
}

class LevelWinPage : public ty::Component {
  public:
    static constexpr int kStepsPerGroup = 4;

    ty::Ref<ty::TextLabel> levelText;
    std::vector<ty::Sprite> levelImages;
    // The pictures of the level just won and of the next one.
    ty::Ref<ty::Image> currentLevelImage;
    ty::Ref<ty::Image> nextLevelImage;
    std::vector<ty::Ref<ty::Image>> fillImages;
    std::vector<ty::Ref<ty::SceneObject>> particles;
    ty::Ref<KestroGames::Player> player;
    int fillIndex = 0;

    void OnEnabled() override;
    void SetImages(int s);

  private:
    void ShowParticle(size_t index, bool shown);
    void Fill(size_t index, float amount);
};

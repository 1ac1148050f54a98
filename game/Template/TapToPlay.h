// TapToPlay: the tap-to-play layer. The first frame a pointer or touch is down it starts the level and
// hides itself, so one touch starts one level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameManager;

class TapToPlay : public ty::Component {
  public:
    ty::Ref<GameManager> game;  // taken from GameManager::Instance on the first frame

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    bool warned_ = false;
};

// TapToPlay: the tap-to-play layer. The first frame a pointer or touch is down it starts the level and
// hides itself, so one touch starts one level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameManager;

class TapToPlay : public ty::Component {
  public:
    ty::Ref<GameManager> game;  // taken from GameManager::Instance on the first frame
    // Off: any press starts the level. On: a press that began on a widget (a button drawn over the tap
    // layer) is left to that widget.
    bool ignorePressesOnWidgets = false;

    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    bool warned_ = false;
};

// OpenSoundOnEnable: plays the menu-opening sound whenever its object is shown.
#pragma once

#include "engine/core/Component.h"
#include "game/Template/SoundManager.h"

class OpenSoundOnEnable : public ty::Component {
  public:
    void OnEnabled() override { SoundManager::OpenMenu(); }
};

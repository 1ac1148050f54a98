// ConfigButton: the settings button. It opens and closes the settings menu; closing tells every menu
// button to shrink away.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Configbtn;

class ConfigButton : public ty::Component {
  public:
    std::vector<ty::Ref<Configbtn>> buttons;
    bool open = false;
    ty::Ref<ty::SceneObject> configMenu;

    void ToggleConfig();
    void OpenConfig();
    void CloseConfig();
};

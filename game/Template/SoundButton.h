// SoundButton: shows the on or the off icon of the sound switch.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class SoundButton : public ty::Component {
  public:
    ty::Ref<ty::SceneObject> activeObject;
    ty::Ref<ty::SceneObject> disableObject;

    void OnEnabled() override;
    // Flips both icons; the volume itself is the game manager's to change.
    void ToggleButton();
};

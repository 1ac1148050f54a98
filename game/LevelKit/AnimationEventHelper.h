// AnimationEventHelper: lets an animation hide its own object at its end (an event calls DisableObject).
#pragma once

#include "engine/core/Component.h"

class AnimationEventHelper : public ty::Component {
  public:
    void DisableObject();
};

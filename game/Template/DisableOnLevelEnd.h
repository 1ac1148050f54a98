// DisableOnLevelEnd: hides its object when a level ends.
#pragma once

#include "engine/core/Component.h"

class DisableOnLevelEnd : public ty::Component {
  public:
    void OnEnabled() override;
    void OnDisabled() override;
    void LevelEnd();
};

// DisableOnPrepareLevel: hides its object when the next level is prepared.
#pragma once

#include "engine/core/Component.h"

class DisableOnPrepareLevel : public ty::Component {
  public:
    void OnEnabled() override;
    void OnDisabled() override;
    void Disable();
};

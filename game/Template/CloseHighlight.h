// CloseHighlight: hides the highlight pointer whenever its object (typically a menu page) is shown.
#pragma once

#include "engine/core/Component.h"

class CloseHighlight : public ty::Component {
  public:
    void OnEnabled() override;
};

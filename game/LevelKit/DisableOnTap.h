// DisableOnTap: a hint or a card that goes away at the first press once it has been shown for 2 seconds (so
// the press that opened it does not close it). Counted in real time, so slow motion does not stretch it.
#pragma once

#include "engine/core/Component.h"

class DisableOnTap : public ty::Component {
  public:
    float delay = 2.0f;

    void OnEnabled() override;
    void OnFrame() override;

  private:
    float shownAt_ = 0.0f;
};

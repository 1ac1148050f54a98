// AdsTester: a developer button's target — forces an interstitial attempt now.
#pragma once

#include "engine/core/Component.h"

class AdsTester : public ty::Component {
  public:
    void ShowAd();
};

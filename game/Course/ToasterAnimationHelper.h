// ToasterAnimationHelper: listens to the toast animation's events on the toaster's animated part and hands
// its end to the toaster. Configuration: `toaster` (found in the parents when left empty). It listens on
// the AnimationController of its own object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace KestroGames::Tumbleyard {
class Toaster;
}

class ToasterAnimationHelper : public ty::Component {
  public:
    ty::Ref<KestroGames::Tumbleyard::Toaster> toaster;

    void OnWake() override;
    void OnEnabled() override;
    void OnDisabled() override;

    void OnToasterAnimationStart() {}
    void OnToasterAnimationEnd();

  private:
    // A subscription belongs to the live component that made it; a copy starts without one.
    struct Subscription {
        ty::SubscriptionId id = 0;
        bool active = false;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) = delete;
    };
    Subscription events_;
};

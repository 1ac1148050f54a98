// UiTicker: an interface part that steps once per frame in the UiSystem's frame slot (scroll inertia,
// colour fades, interface particles), in real time so a paused game (time scale 0) keeps a live interface.
// Tickers register in OnEnabled and unregister in OnDisabled.
#pragma once

namespace ty {

class UiTicker {
  public:
    virtual ~UiTicker() = default;
    virtual void UiStep(float realDelta) = 0;
};

}  // namespace ty

// ProductionTypeMenu: the order row — a fixed row of slots, each showing a machine kind and a count, kept
// free of gaps (one position per pass, as ProductionOrderSlots does it).
//
// Configuration: the slots, in row order (at most kMaxSlots). Nothing is allocated after the row is set.
#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Economy/ProductionOrderSlots.h"
#include "game/Economy/ProductionTypeAmountMenuElement.h"

namespace KestroGames {

class ProductionTypeMenu : public ty::Component {
  public:
    static constexpr size_t kMaxSlots = 12;
    using Order = std::span<const std::pair<ProductionType, int>>;

    std::vector<ty::Ref<ProductionTypeAmountMenuElement>> productionTypeAmountMenuElements;

    // Shows the menu and fills slot i with the order's i-th kind and count while slots remain; slots left
    // holding nothing are hidden.
    void SetOrder(Order order);
    // The count of every slot of that kind (a slot at 0 empties and hides), then one pass closing gaps.
    void UpdateAmount(ProductionType productionType, int n);
    void RearrangeOrderObjects();

  private:
    size_t SlotCount() const;
    void ReadSlots();
    void ShowSlots();
    std::array<ProductionOrderSlot, kMaxSlots> slots_{};
};

}  // namespace KestroGames

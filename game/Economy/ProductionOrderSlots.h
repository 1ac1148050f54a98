// ProductionOrderSlots: the row of order slots, each a machine kind and a count; an empty slot is None.
// Gaps close by one position per rearranging pass. Fixed size, so nothing is allocated during play.
#pragma once

#include <array>
#include <span>

#include "game/Economy/ProductionTypeSettings.h"

namespace KestroGames {

struct ProductionOrderSlot {
    ProductionType productionType = ProductionType::None;
    int amount = 0;
    bool shown = false;
};

// One pass from the first slot to the last but one: an empty slot followed by a filled one takes it over.
inline void RearrangeOrderObjects(std::span<ProductionOrderSlot> slots) {
    for (size_t i = 0; i + 1 < slots.size(); ++i) {
        if (slots[i].productionType == ProductionType::None &&
            slots[i + 1].productionType != ProductionType::None) {
            slots[i] = slots[i + 1];
            slots[i].shown = true;
            slots[i + 1] = ProductionOrderSlot{};
        }
    }
}

template <size_t N>
void RearrangeOrderObjects(std::array<ProductionOrderSlot, N>& slots) {
    RearrangeOrderObjects(std::span<ProductionOrderSlot>(slots));
}

// Shows `amount` on every slot of that kind (a slot at 0 empties and hides), then closes gaps.
inline void UpdateAmount(std::span<ProductionOrderSlot> slots, ProductionType type, int amount) {
    for (ProductionOrderSlot& slot : slots) {
        if (slot.productionType != type)
            continue;
        slot.amount = amount;
        slot.shown = amount != 0;
        if (amount == 0)
            slot.productionType = ProductionType::None;
    }
    RearrangeOrderObjects(slots);
}

template <size_t N>
void UpdateAmount(std::array<ProductionOrderSlot, N>& slots, ProductionType type, int amount) {
    UpdateAmount(std::span<ProductionOrderSlot>(slots), type, amount);
}

}  // namespace KestroGames

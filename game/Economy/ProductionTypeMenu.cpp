/*
 * Copies the state of the row's elements into the plain slots_ array, runs the order function of
 * the same name on it, and writes the result back to the elements. The elements hold the state
 * between calls and slots_ is only working space, so ReadSlots has to come before the order
 * function and ShowSlots after it. SetOrder skips the array and writes to the elements directly.
 */
#include "game/Economy/ProductionTypeMenu.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace KestroGames {

// slots_ has room for kMaxSlots entries, so a longer element list is cut here before it is used as
// an index range.
size_t ProductionTypeMenu::SlotCount() const {
    return std::min(productionTypeAmountMenuElements.size(), kMaxSlots);
}

void ProductionTypeMenu::ReadSlots() {
    for (size_t i = 0; i < SlotCount(); ++i) {
        // An empty reference still takes up its position, read as a default slot, so index i means
        // the same place in both lists.
        const ProductionTypeAmountMenuElement* element = productionTypeAmountMenuElements[i].Get();
        slots_[i] = element ? ProductionOrderSlot{element->productionType, element->amount,
                                                  element->GetObject().IsActive()}
                            : ProductionOrderSlot{};
    }
}

void ProductionTypeMenu::ShowSlots() {
    for (size_t i = 0; i < SlotCount(); ++i) {
        ProductionTypeAmountMenuElement* element = productionTypeAmountMenuElements[i].Get();
        if (!element)
            continue;
        const ProductionOrderSlot& slot = slots_[i];
        if (slot.productionType == ProductionType::None) {
            element->productionType = ProductionType::None;
            element->amount = 0;
            element->GetObject().SetActive(false);
            continue;
        }
        // Setup runs only when closing a gap or a new order entry gave this element another kind;
        // otherwise the amount alone is refreshed.
        if (slot.productionType != element->productionType)
            element->Setup(slot.productionType);
        element->UpdateAmount(slot.amount);
    }
}

void ProductionTypeMenu::SetOrder(Order order) {
    GetObject().SetActive(true);
    size_t i = 0;
    for (const auto& [type, count] : order) {
        if (i == SlotCount())
            break;
        if (ProductionTypeAmountMenuElement* element = productionTypeAmountMenuElements[i].Get()) {
            element->Setup(type);
            element->UpdateAmount(count);
        }
        // Advances over an empty reference too, so entry i of the order belongs to slot i.
        ++i;
    }
    // Goes over the full list rather than SlotCount(), so elements beyond kMaxSlots that hold no
    // kind are hidden as well.
    for (const ty::Ref<ProductionTypeAmountMenuElement>& element : productionTypeAmountMenuElements) {
        if (element && element->productionType == ProductionType::None)
            element->GetObject().SetActive(false);
    }
}

void ProductionTypeMenu::UpdateAmount(ProductionType productionType, int n) {
    ReadSlots();
    KestroGames::UpdateAmount(std::span<ProductionOrderSlot>(slots_.data(), SlotCount()), productionType, n);
    ShowSlots();
}

void ProductionTypeMenu::RearrangeOrderObjects() {
    ReadSlots();
    KestroGames::RearrangeOrderObjects(std::span<ProductionOrderSlot>(slots_.data(), SlotCount()));
    ShowSlots();
}

}  // namespace KestroGames

/*
 * Checks the row of slots that displays an order, using real scene objects and text labels. Each
 * case builds a fresh row, gives it an order, may change one count, and then compares what the
 * slots display. Hidden slots are read as an empty kind with no text, so one list describes both
 * what is shown and where the gaps are.
 */
#include "game/Economy/ProductionTypeMenu.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

using Order = std::vector<std::pair<ProductionType, int>>;

class ProductionTypeMenuTest : public ty::testing::EngineTest {
  protected:
    // A row of three slots, each a picture-less element with its amount text.
    ProductionTypeMenu& Row() {
        // The menu holds references to its slot elements, and the slots are children of the row.
        // Their order in the list is the display order that the tests compare.
        ty::SceneObject& row = ty::SceneObject::Create("Order row");
        auto& menu = row.Add<ProductionTypeMenu>();
        for (int i = 0; i < 3; ++i) {
            ty::SceneObject& slot = ty::SceneObject::Create("Slot", &row.GetTransform());
            slot.Add<ty::UiRect>();
            auto& element = slot.Add<ProductionTypeAmountMenuElement>();
            element.amountText = &slot.Add<ty::TextLabel>();
            menu.productionTypeAmountMenuElements.emplace_back(&element);
        }
        // The row starts hidden, so finding it active later proves that SetOrder showed it.
        row.SetActive(false);
        return menu;
    }
    // What each slot shows: its kind and amount text when shown, None and "" when hidden.
    static std::vector<std::pair<ProductionType, std::string>> Shown(const ProductionTypeMenu& menu) {
        std::vector<std::pair<ProductionType, std::string>> shown;
        for (const auto& element : menu.productionTypeAmountMenuElements) {
            // A hidden slot is reported as empty without reading its kind or text, so leftovers in
            // it don't matter.
            if (element->GetObject().IsActive())
                shown.emplace_back(element->productionType, std::string(element->amountText->Text()));
            else
                shown.emplace_back(ProductionType::None, "");
        }
        return shown;
    }
};

TEST_F(ProductionTypeMenuTest, SlotsShowTheOrderAndGapsCloseOnePlacePerPass) {
    using T = ProductionType;
    struct Case {
        const char* name;
        Order order;
        T updated;  // None: no count changes
        int count;
        std::vector<std::pair<ProductionType, std::string>> shown;
    };
    // In the gap case Wheat is in no slot: the update adds nothing, and Corn still moves up one
    // place over the two calls. In the last case Eggplant finds no free slot and isn't displayed.
    const Case cases[] = {
        {"an order fills the slots in its order",
         {{T::RedApples, 2}, {T::Corn, 3}},
         T::None,
         0,
         {{T::RedApples, "2"}, {T::Corn, "3"}, {T::None, ""}}},
        {"a new count shows",
         {{T::RedApples, 2}, {T::Corn, 3}},
         T::Corn,
         7,
         {{T::RedApples, "2"}, {T::Corn, "7"}, {T::None, ""}}},
        {"a kind at 0 leaves and the next moves up",
         {{T::RedApples, 2}, {T::Corn, 3}},
         T::RedApples,
         0,
         {{T::Corn, "3"}, {T::None, ""}, {T::None, ""}}},
        {"(None, None, Corn) closes by one place",
         {{T::None, 0}, {T::None, 0}, {T::Corn, 4}},
         T::Wheat,
         1,
         {{T::None, ""}, {T::Corn, "4"}, {T::None, ""}}},
        {"more kinds than slots: the rest wait",
         {{T::Carrot, 1}, {T::Wheat, 2}, {T::Banana, 3}, {T::Eggplant, 4}},
         T::None,
         0,
         {{T::Carrot, "1"}, {T::Wheat, "2"}, {T::Banana, "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProductionTypeMenu& menu = Row();
        menu.SetOrder(c.order);
        EXPECT_TRUE(menu.GetObject().IsActive()) << "an order shows the menu";
        // A case with kind None and count 0 skips the update and so tests SetOrder alone.
        if (c.updated != T::None || c.count != 0)
            menu.UpdateAmount(c.updated, c.count);
        EXPECT_EQ(Shown(menu), c.shown);
    }
}

}  // namespace
}  // namespace KestroGames

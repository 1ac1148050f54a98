// The price on an upgrade row and on the standalone upgrade button: the text shown and when each can be
// pressed. Both show the same form, so one table serves both.
#include "game/Economy/UpgradeButton.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Economy/UpgradeMenuElement.h"
#include "support/EngineTest.h"

namespace {

// Builds either kind of priced button, since both have the same public button, priceText and
// currentPrice members.
class UpgradePriceTest : public ty::testing::EngineTest {
  protected:
    // Works for a component type that has button and priceText pointers. Both are wired by hand
    // here; the label sits on a child object of its own.
    template <class T>
    T& Make() {
        ty::SceneObject& o = ty::SceneObject::Create("Price button");
        o.Add<ty::UiRect>();
        T& priced = o.Add<T>();
        priced.button = &o.Add<ty::Button>();
        ty::SceneObject& text = ty::SceneObject::Create("Price", &o.GetTransform());
        text.Add<ty::UiRect>();
        priced.priceText = &text.Add<ty::TextLabel>();
        return priced;
    }
};

struct PriceCase {
    float price;
    float money;
    const char* text;
    bool pressable;
};
// Holding exactly the price is enough. From a thousand up the text is shortened, so 1234 reads
// $1.23k, and a price of 0 leaves a bare dollar sign that can be pressed even with an empty
// wallet.
const PriceCase kPrices[] = {
    {150.0f, 149.0f, "$150", false},   {150.0f, 150.0f, "$150", true}, {1234.0f, 5000.0f, "$1.23k", true},
    {1.5e6f, 1.4e6f, "$1.50M", false}, {0.0f, 0.0f, "$", true},
};

TEST_F(UpgradePriceTest, TheRowAndTheButtonShowThePriceAndArePressableWhenItIsHeld) {
    for (const PriceCase& c : kPrices) {
        SCOPED_TRACE(c.text);
        auto& row = Make<KestroGames::UpgradeMenuElement>();
        auto& button = Make<UpgradeButton>();
        // The price goes first, because SetInteractable compares the money with the price stored
        // here.
        row.SetPrice(c.price);
        button.SetPrice(c.price);
        row.SetInteractable(c.money);
        button.SetInteractable(c.money);
        EXPECT_EQ(row.priceText->Text(), c.text);
        EXPECT_EQ(button.priceText->Text(), c.text);
        EXPECT_FLOAT_EQ(row.currentPrice, c.price);
        EXPECT_FLOAT_EQ(button.currentPrice, c.price);
        EXPECT_EQ(row.button->IsInteractable(), c.pressable);
        EXPECT_EQ(button.button->IsInteractable(), c.pressable);
    }
}

TEST_F(UpgradePriceTest, ASoldRowStaysUnpressableWhateverTheWallet) {
    auto& row = Make<KestroGames::UpgradeMenuElement>();
    row.SetPrice(10.0f);
    row.SetInteractable(100.0f);
    // Proves that the row could be pressed before the sale, so the refusals below come from the
    // sold mark.
    ASSERT_TRUE(row.button->IsInteractable());
    EXPECT_TRUE(row.MarkSold());
    EXPECT_FALSE(row.MarkSold()) << "a second mark is a repeat";
    for (const float money : {0.0f, 10.0f, 1e9f}) {
        row.SetInteractable(money);
        EXPECT_FALSE(row.button->IsInteractable()) << money;
    }
    // Passing a plain true instead of an amount must not revive a sold row either.
    row.SetInteractable(true);
    EXPECT_FALSE(row.button->IsInteractable());
}

}  // namespace

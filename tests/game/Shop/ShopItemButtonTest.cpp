// A card's marks follow its item: the unlock method at set-up, the state after each change, and its
// buttons calling the shop for their own item.
#include "game/Shop/ShopItemButton.h"

#include <gtest/gtest.h>

#include "tests/game/Shop/ShopFixture.h"

namespace shop_testing {
namespace {

TEST_F(ShopTest, ACardShowsItsItemsLockTickVideoMarkAndHighlight) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    struct Case {
        const char* productId;
        UnlockMethod method;  // after set-up
        bool unlockButton, videoMark, lock, tick, highlight;
    };
    const Case cases[] = {
        {"color_default", UnlockMethod::Free, false, false, false, true, true},
        {"skin_default", UnlockMethod::Free, false, false, false, true, true},
        {"skin_cap", UnlockMethod::Free, false, false, false, true, false},
        {"skin_crown", UnlockMethod::WatchAd, true, true, true, false, false},
        // Nothing is sold for money: the item is offered for a video.
        {"skin_tophat", UnlockMethod::WatchAd, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productId);
        const KestroGames::ShopItemButton& card = *Card(c.productId);
        EXPECT_EQ(card.itemData->unlockMethod_, c.method);
        EXPECT_EQ(card.unlockButton->GetObject().IsActive(), c.unlockButton);
        EXPECT_EQ(card.unlockAd->IsActive(), c.videoMark);
        EXPECT_EQ(card.lockedImage->IsActive(), c.lock);
        EXPECT_EQ(card.unlockCheck->IsActive(), c.tick);
        EXPECT_EQ(card.selectedImage->IsActive(), c.highlight);
    }
}

TEST_F(ShopTest, ACardsButtonsAskTheShopForTheirOwnItem) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    Card("skin_cap")->itemButton->Click();
    EXPECT_EQ(Wearing(figure), "skin_cap");
    Card("skin_crown")->unlockButton->Click();
    EXPECT_EQ(shop->currentItem, Item("skin_crown"));
    EXPECT_EQ(Wearing(preview), "skin_crown");
    EXPECT_EQ(Wearing(figure), "skin_cap");
}

TEST_F(ShopTest, ADestroyedCardNoLongerCallsTheShop) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    KestroGames::ShopItemButton* card = Card("skin_cap");
    ty::Button* button = card->itemButton.Get();
    // The button outlives the card's component: only the component goes.
    ty::Destroy(*card);
    RunFrames(1);
    button->Click();
    EXPECT_NE(Wearing(figure), "skin_cap");
}

TEST_F(ShopTest, TheCardPutsTheItemsPictureOnItsImage) {
    catalogue = StandardCatalogue();
    Build();
    shop->shopItems[4]->itemImage.name = "cap picture";
    shop->shopItems[4]->itemImage.size = ty::Vec2(64.0f);
    RunFrames(1);
    EXPECT_EQ(Card("skin_cap")->itemImage->sprite.name, "cap picture");
    EXPECT_EQ(Card("skin_cap")->itemImage->sprite.size, ty::Vec2(64.0f));
}

}  // namespace
}  // namespace shop_testing

// The shop's rules on a small scene: what unlocks at start, what a card click and an unlock do to both
// figures and to the stored keys, rewarded videos, and the panel's effect on the editor and the camera.
#include "game/Shop/ShopManager.h"

#include <gtest/gtest.h>

#include "game/Services/Ads/RewardedManager.h"
#include "tests/game/Shop/ShopFixture.h"

namespace shop_testing {
namespace {

using RewardType = RewardedManager::RewardType;

// At start the unlock-all objects go, and the grids grow to the top, exactly when every item is unlocked.
TEST_F(ShopTest, EveryItemUnlockedAtStartRunsUnlockAll) {
    struct Case {
        const char* name;
        std::vector<ItemRow> items;
        // Product ids whose key is set to 1 before the scene is built, as if unlocked in an
        // earlier game.
        std::vector<std::string> storedUnlocked;
        bool allUnlocked;
    };
    // With no items there is nothing locked, so the empty catalogue counts as all unlocked. In the
    // last case both items ask for a video or a purchase, yet their names alone unlock them.
    const Case cases[] = {
        {"every item free",
         {{"Default colour", "c0", ItemType::Color, UnlockMethod::Free},
          {"Default", "s0", ItemType::Skin, UnlockMethod::Free},
          {"Cap", "s1", ItemType::Skin, UnlockMethod::Free}},
         {},
         true},
        {"an empty catalogue", {}, {}, true},
        {"one video item",
         {{"Default colour", "c0", ItemType::Color, UnlockMethod::Free},
          {"Default", "s0", ItemType::Skin, UnlockMethod::Free},
          {"Crown", "s1", ItemType::Skin, UnlockMethod::WatchAd}},
         {},
         false},
        {"the video item unlocked before",
         {{"Default colour", "c0", ItemType::Color, UnlockMethod::Free},
          {"Default", "s0", ItemType::Skin, UnlockMethod::Free},
          {"Crown", "s1", ItemType::Skin, UnlockMethod::WatchAd}},
         {"s1"},
         true},
        {"video items named as defaults",
         {{"Default colour", "c0", ItemType::Color, UnlockMethod::WatchAd},
          {"Default", "s0", ItemType::Skin, UnlockMethod::Purchase}},
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue = c.items;
        // The cases share ids and one settings folder. Without forgetting, the free s1 of the
        // first case would leave its key at 1 and the video s1 of the third would start unlocked.
        RestartForgetting();
        for (const std::string& key : c.storedUnlocked)
            ty::Settings().SetInt(key, 1);
        Build();
        // Measured between Build() and the first frame, because the shop's start, which may grow
        // the grids, runs within that frame.
        const ty::Vec2 hatsBefore = hatsGrid->SizeDelta();
        const ty::Vec2 coloursBefore = colorsGrid->SizeDelta();
        RunFrames(1);
        EXPECT_EQ(unlockHint->IsActive(), !c.allUnlocked);
        // With kGridTop at -120 the height grows by 120 when everything is unlocked and by 0
        // otherwise.
        const float grown = c.allUnlocked ? -kGridTop : 0.0f;
        EXPECT_FLOAT_EQ(hatsGrid->SizeDelta().y - hatsBefore.y, grown);
        EXPECT_FLOAT_EQ(colorsGrid->SizeDelta().y - coloursBefore.y, grown);
        EXPECT_FLOAT_EQ(hatsGrid->SizeDelta().x, hatsBefore.x) << "the sides stay";
        // Cards are made for the whole catalogue whether or not it is all unlocked.
        EXPECT_EQ(shop->shopItemsButtons.size(), c.items.size());
        for (const ShopItemDataRef& item : shop->shopItems) {
            if (c.allUnlocked) {
                EXPECT_EQ(Stored(item->productId), 1) << item->productId;
            }
        }
    }
}

// A name holding "Default" (exactly so) unlocks at every start, whatever its key says.
TEST_F(ShopTest, ADefaultNameUnlocksAtEveryStartEvenWhenItsKeyReadsZero) {
    struct Case {
        const char* name;
        bool unlocked;
    };
    // The word may stand anywhere in the name, as in "Old Default hat", but its case and all its
    // letters have to match.
    const Case cases[] = {
        {"Default", true},      {"Default colour", true}, {"Old Default hat", true},
        {"default hat", false}, {"DEFAULT", false},       {"Defaul", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue = StandardCatalogue();
        // A video item, so nothing except its name can unlock it at the start.
        catalogue.push_back({c.name, "skin_named", ItemType::Skin, UnlockMethod::WatchAd});
        RestartForgetting();
        // Written after the forgetting and before the build, so the shop reads a real 0, not a
        // missing key.
        ty::Settings().SetInt("skin_named", 0);
        Build();
        RunFrames(1);
        EXPECT_EQ(Item("skin_named")->isUnlocked, c.unlocked);
        // And again at the next start, after the shop itself wrote the key.
        Rebuild();
        EXPECT_EQ(Item("skin_named")->isUnlocked, c.unlocked);
    }
}

// The cap is unlocked, so a click puts it on both figures. The crown is locked, so a click changes
// the preview and its flags while the cap stays worn. Closing and opening again drops that preview
// and shows the cap.
TEST_F(ShopTest, ALockedSkinIsPreviewedOnlyAndReopeningShowsTheWornSkinAgain) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    shop->OnItemClick(Item("skin_cap"));
    ASSERT_EQ(Wearing(figure), "skin_cap");

    shop->OnItemClick(Item("skin_crown"));
    EXPECT_FALSE(Item("skin_crown")->isUnlocked);
    EXPECT_EQ(Wearing(preview), "skin_crown");
    EXPECT_EQ(Wearing(figure), "skin_cap") << "the course figure keeps what it wears";
    // The two flags are separate: selected means worn on the course figure, preview selected means
    // shown on the preview. After this click they are true on different items.
    EXPECT_TRUE(Item("skin_crown")->isPreviewSelected);
    EXPECT_FALSE(Item("skin_crown")->isSelected);
    EXPECT_FALSE(Item("skin_cap")->isPreviewSelected);
    EXPECT_TRUE(Item("skin_cap")->isSelected);
    // The highlight on a card follows the preview, so it leaves the cap although the cap is still
    // worn.
    EXPECT_TRUE(Card("skin_crown")->selectedImage->IsActive());
    EXPECT_FALSE(Card("skin_cap")->selectedImage->IsActive());
    EXPECT_EQ(figure.dress->selectedItems->item, Item("skin_cap"));

    shop->CloseShop();
    shop->OpenShop();
    // The preview is dressed again from what the course figure wears, not from what was clicked
    // last.
    EXPECT_EQ(Wearing(preview), "skin_cap");
    EXPECT_TRUE(Item("skin_cap")->isPreviewSelected);
    EXPECT_FALSE(Item("skin_crown")->isPreviewSelected);
    EXPECT_TRUE(Card("skin_cap")->selectedImage->IsActive());
    EXPECT_FALSE(Card("skin_crown")->selectedImage->IsActive());
}

TEST_F(ShopTest, ALockedColourTintsThePreviewOnly) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    // Taken after OpenShop(), because the opening itself can put the default colour on a figure
    // that never chose one.
    const ty::Vec4 worn = SkinColour(figure);
    shop->OnItemClick(Item("color_plum"));
    EXPECT_EQ(SkinColour(preview), ColourOf("color_plum"));
    EXPECT_EQ(SkinColour(figure), worn);
    // The mint colour is free, so the same click that only tinted the preview for the plum one now
    // tints both figures.
    shop->OnItemClick(Item("color_mint"));
    EXPECT_EQ(SkinColour(preview), ColourOf("color_mint"));
    EXPECT_EQ(SkinColour(figure), ColourOf("color_mint"));
    EXPECT_EQ(figure.dress->selectedItems->colorItem, Item("color_mint"));
}

// Selecting writes all three keys of every item: unlocked, worn ("selected") and previewed ("preview").
TEST_F(ShopTest, EverySelectionIsWrittenUnderTheItemsThreeKeys) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    shop->OnItemClick(Item("skin_cap"));
    shop->OnItemClick(Item("skin_crown"));
    struct Case {
        const char* productId;
        int unlocked, selected, previewed;
    };
    // The cap is worn but no longer previewed (1, 1, 0), and the crown is previewed but locked and
    // not worn (0, 0, 1). The default colour has all three from the opening. Items that were never
    // clicked read 0, not -1, which shows that their keys were written too.
    const Case cases[] = {
        {"skin_cap", 1, 1, 0},      {"skin_crown", 0, 0, 1}, {"skin_default", 1, 0, 0},
        {"color_default", 1, 1, 1}, {"color_plum", 0, 0, 0}, {"skin_tophat", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.productId);
        const std::string id = c.productId;
        EXPECT_EQ(Stored(id), c.unlocked);
        EXPECT_EQ(Stored(id + "selected"), c.selected);
        EXPECT_EQ(Stored(id + "preview"), c.previewed);
    }
}

TEST_F(ShopTest, TheWornItemsAreWornAgainAfterARestart) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    shop->OnItemClick(Item("skin_cap"));
    shop->OnItemClick(Item("color_mint"));
    shop->CloseShop();

    // Only the settings survive this, so what the figures wear below comes from the stored keys.
    Rebuild();
    EXPECT_EQ(Wearing(figure), "skin_cap");
    // The preview is dressed at the start as well, before the shop is opened in the new game.
    EXPECT_EQ(Wearing(preview), "skin_cap");
    EXPECT_EQ(SkinColour(figure), ColourOf("color_mint"));
    EXPECT_EQ(figure.dress->selectedItems->item, Item("skin_cap"));
}

// A figure that never chose wears the two defaults once the shop opens; going back to the default skin
// takes the hat off both figures, and the preview keeps that at the next opening.
TEST_F(ShopTest, TheDefaultsStandInForNothingWornAndTheDefaultSkinTakesTheHatOff) {
    Build();
    RunFrames(1);
    // Starting the shop unlocks the defaults but puts neither on as a choice; that happens in
    // OpenShop().
    EXPECT_FALSE(figure.dress->selectedItems->item);
    shop->OpenShop();
    EXPECT_EQ(figure.dress->selectedItems->item, Item("skin_default"));
    EXPECT_EQ(figure.dress->selectedItems->colorItem, Item("color_default"));
    EXPECT_TRUE(Item("skin_default")->isSelected && Item("skin_default")->isPreviewSelected);
    EXPECT_TRUE(Item("color_default")->isSelected && Item("color_default")->isPreviewSelected);

    // The cap goes on first, so that choosing the default skin has something to take off.
    shop->OnItemClick(Item("skin_cap"));
    shop->OnItemClick(Item("skin_default"));
    EXPECT_EQ(Wearing(figure), "skin_default");
    // Opening again dresses the preview from the worn item, so a forgotten change of the selection
    // would bring the cap back here.
    shop->CloseShop();
    shop->OpenShop();
    EXPECT_EQ(Wearing(preview), "skin_default");
    EXPECT_TRUE(Item("skin_default")->isPreviewSelected);
    EXPECT_FALSE(Item("skin_cap")->isPreviewSelected);
}

TEST_F(ShopTest, ClickingTheWornAndPreviewedItemChangesNothing) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    shop->OnItemClick(Item("skin_cap"));
    ty::Settings().SetInt("skin_capselected", 7);  // a write would put it back to 1
    shop->OnItemClick(Item("skin_cap"));
    EXPECT_EQ(Stored("skin_capselected"), 7);
}

// Any rewarded video watched to its end while an item is asked for unlocks that item, whatever reward the
// video was for (a double-income video watched while the shop is open included).
TEST_F(ShopTest, AVideoWatchedWhileAnItemIsAskedForUnlocksIt) {
    for (const RewardType reward : {RewardType::None, RewardType::DoubleIncome, RewardType::Booster}) {
        SCOPED_TRACE(static_cast<int>(reward));
        // The previous pass left the crown unlocked in the store, so it has to be forgotten for
        // the next reward to have something to unlock.
        RestartForgetting();
        Build();
        RunFrames(1);
        shop->OpenShop();
        // Asking for a locked item previews it and keeps it as the item to unlock; the unlock
        // itself waits for the event below.
        shop->TryUnlockItem(Item("skin_crown"));
        EXPECT_FALSE(Item("skin_crown")->isUnlocked) << "no video has been watched yet";
        EXPECT_EQ(Wearing(preview), "skin_crown");
        EXPECT_TRUE(log_->Contains("Ad logic would go here"));
        // The test raises the event itself, as a video watched to its end would, so no real video
        // is needed.
        RewardedManager::OnRewardedAdShown.Raise(reward);
        EXPECT_TRUE(log_->Contains("user rewarded"));
        EXPECT_TRUE(Item("skin_crown")->isUnlocked);
        // The unlock also selects the item: it moves from the preview to the course figure, and
        // both its unlocked and its worn key become 1.
        EXPECT_EQ(Wearing(figure), "skin_crown");
        EXPECT_EQ(Stored("skin_crown"), 1);
        EXPECT_EQ(Stored("skin_crownselected"), 1);
        EXPECT_FALSE(Card("skin_crown")->unlockButton->GetObject().IsActive());
        EXPECT_TRUE(Card("skin_crown")->unlockCheck->IsActive());
    }
}

TEST_F(ShopTest, AVideoAfterTheShopClosedUnlocksNothing) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    shop->TryUnlockItem(Item("skin_crown"));
    // Closing clears the item asked for, so the event that follows finds nothing to unlock.
    shop->CloseShop();
    RewardedManager::OnRewardedAdShown.Raise(RewardType::DoubleIncome);
    EXPECT_FALSE(Item("skin_crown")->isUnlocked);
    // The key holds 0 and not -1: the shop did write the item, as locked.
    EXPECT_EQ(Stored("skin_crown"), 0);
}

// A video that unlocks the last locked item does not run UnlockAll by itself: the next unlock request or
// the next start does.
TEST_F(ShopTest, TheVideoUnlockOfTheLastItemWaitsForTheNextTryOrStart) {
    // The crown is the one locked item, so unlocking it completes the catalogue.
    catalogue = {{"Default colour", "c0", ItemType::Color, UnlockMethod::Free},
                 {"Default", "s0", ItemType::Skin, UnlockMethod::Free},
                 {"Cap", "s1", ItemType::Skin, UnlockMethod::Free},
                 {"Crown", "s2", ItemType::Skin, UnlockMethod::WatchAd}};
    for (const bool byStart : {false, true}) {
        SCOPED_TRACE(byStart ? "next start" : "next try");
        RestartForgetting();
        Build();
        RunFrames(1);
        shop->OpenShop();
        shop->TryUnlockItem(Item("s2"));
        RewardedManager::OnRewardedAdShown.Raise(RewardType::None);
        ASSERT_TRUE(Item("s2")->isUnlocked);
        // The hint is one of the objects UnlockAll removes, so while it is active that step has
        // not run.
        EXPECT_TRUE(unlockHint->IsActive()) << "UnlockAll has not run yet";
        // Rebuild() makes a new scene and points unlockHint at the new hint. In the other pass the
        // cap is already unlocked; asking for it serves only to make the shop look again at
        // whether everything is.
        if (byStart)
            Rebuild();
        else
            shop->TryUnlockItem(Item("s1"));
        EXPECT_FALSE(unlockHint->IsActive());
    }
}

TEST_F(ShopTest, AFreeItemAskedForUnlocksAtOnceAndTheShopWithoutVideosSaysSo) {
    Build();
    RunFrames(1);
    shop->OpenShop();
    Item("skin_cap")->isUnlocked = false;  // as if its card were never set up
    shop->TryUnlockItem(Item("skin_cap"));
    EXPECT_TRUE(Item("skin_cap")->isUnlocked);
    EXPECT_EQ(Wearing(figure), "skin_cap");
    // Checked before the crown is asked for, so it shows that a free item does not go by way of
    // the videos at all.
    EXPECT_FALSE(log_->Contains("rewarded videos"));

    shop->TryUnlockItem(Item("skin_crown"));
    // Build() puts no video service into the scene, so asking for a video item gives a warning and
    // leaves it locked.
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no rewarded videos"));
    EXPECT_FALSE(Item("skin_crown")->isUnlocked);
}

TEST_F(ShopTest, TheOpenShopStillsTheEditorAndTheCameraUntilItCloses) {
    Build();
    RunFrames(2);
    // Following has to be on before the shop opens, or the check for false further down would
    // prove nothing.
    ASSERT_TRUE(camera->followRagdoll());
    shop->OpenShop();
    EXPECT_TRUE(panel->IsActive());
    EXPECT_TRUE(shop->shopOpenAnim->GetBool("open"));
    EXPECT_TRUE(placement->shopOpen);
    EXPECT_FALSE(camera->canDrag);
    EXPECT_FALSE(camera->followRagdoll());
    EXPECT_TRUE(hatsTab->IsActive()) << "with neither tab shown the skins show";
    EXPECT_FALSE(colorsTab->IsActive());

    // Leaves an item waiting for its video, so that the check after closing sees it cleared.
    shop->TryUnlockItem(Item("skin_crown"));
    shop->CloseShop();
    EXPECT_FALSE(shop->currentItem);
    EXPECT_FALSE(shop->shopOpenAnim->GetBool("open"));
    EXPECT_FALSE(placement->shopOpen);
    EXPECT_TRUE(camera->canDrag);
    // Closing gives back the dragging and the editor, but not the following, which the opening
    // switched off.
    EXPECT_FALSE(camera->followRagdoll()) << "following stays off";
}

TEST_F(ShopTest, TheTabsSwapAndAChosenTabStaysAtTheNextOpening) {
    Build();
    RunFrames(1);
    // Chosen before the first opening. With neither tab shown the shop would pick the hats, so the
    // colours staying up shows that it keeps a choice already made.
    shop->OpenColors();
    EXPECT_TRUE(colorsTab->IsActive());
    EXPECT_FALSE(hatsTab->IsActive());
    shop->OpenShop();
    EXPECT_TRUE(colorsTab->IsActive());
    shop->OpenHats();
    EXPECT_TRUE(hatsTab->IsActive());
    EXPECT_FALSE(colorsTab->IsActive());
}

TEST_F(ShopTest, TheOpenButtonShowsWithinASecondOfTheTutorialEnding) {
    Build();
    RunFrames(1);
    EXPECT_FALSE(openButton->IsActive());
    // Three seconds is well past the second within which the button may appear, so it is the
    // tutorial that holds it back and not a short delay.
    RunSeconds(3.0);
    EXPECT_FALSE(openButton->IsActive());
    tutorial->tutorialPlayed = true;
    RunSeconds(0.5);
    // Looked at after 0.5 s and again after 1.1 s, because the shop may notice the end at any
    // moment within a second. Once the button is shown it has to stay, hence the second check.
    bool shown = openButton->IsActive();
    RunSeconds(0.6);
    shown = shown || openButton->IsActive();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(openButton->IsActive());
}

TEST_F(ShopTest, WithoutATutorialTheOpenButtonShowsAtOnce) {
    // Has to be set before Build(), which reads it to decide whether the shop gets a tutorial.
    buildTutorial = false;
    Build();
    RunFrames(1);
    EXPECT_TRUE(openButton->IsActive());
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no tutorial"));
}

TEST_F(ShopTest, TheCardsStandInTheirKindsGrid) {
    Build();
    RunFrames(2);
    for (const auto& card : shop->shopItemsButtons) {
        SCOPED_TRACE(card->itemData->productId);
        // The card has to hang directly under its grid, and the grid is chosen by the type of the
        // card's own item.
        ty::Transform* parent = card->GetTransform().Parent();
        EXPECT_EQ(parent, card->itemData->itemType == ItemType::Color ? &colorsGrid->GetTransform()
                                                                      : &hatsGrid->GetTransform());
        // The cards are copied from a template, so this also checks that the copies were switched
        // on.
        EXPECT_TRUE(card->GetObject().IsActive());
    }
}

}  // namespace
}  // namespace shop_testing

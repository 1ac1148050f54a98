// Equipping on a figure: a colour tints the figure's own skin and is announced; a skin shows exactly its
// own attachments; an item no attachment shows takes every attachment off.
#include "game/Shop/SkinCharacter.h"

#include <gtest/gtest.h>

#include "tests/game/Shop/ShopFixture.h"

namespace shop_testing {
namespace {

TEST_F(ShopTest, AColourTintsOnlyThatFiguresSkinAndIsAnnounced) {
    Build();
    RunFrames(1);
    std::vector<std::string> announced;
    // The event is static and outlives the test, while the lambda refers to the local announced.
    // It is added under this, the same key that Remove uses below to take it off before the list
    // goes out of scope.
    SkinCharacter::onSkinChange.Add(
        this, [&](const KestroGames::ShopItemData& item) { announced.push_back(item.productId); });
    // Read before the equip, so that a tint reaching the other figure through a shared material
    // would show as a difference.
    const ty::Vec4 previewBefore = SkinColour(preview);
    figure.dress->EquipItem(Item("color_plum"));
    EXPECT_EQ(SkinColour(figure), ColourOf("color_plum"));
    EXPECT_EQ(SkinColour(preview), previewBefore);
    // The colours are equal but the material pointers must differ: the colour goes onto the
    // figure's own skin, and the shared item is left alone.
    EXPECT_NE(figure.skin, Item("color_plum")->skinColor) << "the item's material is never worn itself";
    EXPECT_EQ(figure.dress->selectedItems->colorItem, Item("color_plum"));
    figure.dress->EquipItem(Item("skin_cap"));  // a skin is not a colour change
    EXPECT_EQ(announced, std::vector<std::string>{"color_plum"});
    SkinCharacter::onSkinChange.Remove(this);
}

TEST_F(ShopTest, ASkinShowsExactlyItsOwnAttachments) {
    Build();
    RunFrames(1);
    // skin_cap returns after skin_crown, so going back to an earlier skin is covered as well as
    // moving on to a new one.
    for (const char* id : {"skin_cap", "skin_crown", "skin_cap", "skin_default"}) {
        SCOPED_TRACE(id);
        figure.dress->EquipItem(Item(id));
        EXPECT_EQ(Wearing(figure), id);
        EXPECT_EQ(figure.dress->selectedItems->item, Item(id));
        EXPECT_EQ(Wearing(preview), "") << "the other figure is untouched";
    }
}

TEST_F(ShopTest, AnItemNoAttachmentShowsTakesEveryAttachmentOffAndIsNotWorn) {
    Build();
    RunFrames(1);
    figure.dress->EquipItem(Item("skin_cap"));
    auto stranger = std::make_shared<KestroGames::ShopItemData>();
    stranger->itemType = ItemType::Skin;
    stranger->productId = "skin_unknown";
    figure.dress->EquipItem(stranger);
    EXPECT_EQ(Wearing(figure), "");
    // Display and record part ways here: nothing is worn any more, yet the last skin that had an
    // attachment stays selected.
    EXPECT_EQ(figure.dress->selectedItems->item, Item("skin_cap"));
    figure.dress->EquipItem(nullptr);
    EXPECT_EQ(figure.dress->selectedItems->item, Item("skin_cap"));
}

TEST_F(ShopTest, AFigureThatNeverWokeIsDressedAllTheSame) {
    Build();
    RunFrames(1);
    ASSERT_FALSE(preview.dress->GetObject().IsActiveInTree());
    EXPECT_FALSE(preview.dress->selectedItems) << "made when it wakes";
    preview.dress->EquipItem(Item("skin_crown"));
    preview.dress->EquipItem(Item("color_mint"));
    EXPECT_EQ(Wearing(preview), "skin_crown");
    EXPECT_EQ(SkinColour(preview), ColourOf("color_mint"));
    // Equipping had to make the record itself, because waking, the usual moment for it, has not
    // happened.
    ASSERT_TRUE(preview.dress->selectedItems);
    EXPECT_EQ(preview.dress->selectedItems->item, Item("skin_crown"));
}

TEST_F(ShopTest, AColourWithoutAMaterialKeepsTheSkinAndSaysSo) {
    Build();
    RunFrames(1);
    const ty::Vec4 before = SkinColour(figure);
    // Cleared before the equip, so there is no material to take a colour from.
    Item("color_mint")->skinColor = nullptr;
    figure.dress->EquipItem(Item("color_mint"));
    EXPECT_EQ(SkinColour(figure), before);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "no skinColor"));
}

}  // namespace
}  // namespace shop_testing

/*
 * Checks how shop items are read from JSON, first from the shipped file through Load(), then from
 * short texts through Read(). WithDefaults() puts the entry under test behind two valid default
 * items, so it stands at index 2 when it is kept. A bad field falls back to its default, a bad
 * entry is left out, and the complaint goes to the log. A test that looks for complaints therefore
 * creates its LogCapture before the read, then checks both the entries and the captured messages.
 */
#include "game/Shop/ShopCatalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace KestroGames {
namespace {

TEST(ShopCatalogueTest, TheShippedItemsLoadWithoutComplaintAndStartWithTheDefaults) {
    ty::LogCapture log;
    const auto entries = ShopCatalogue::Load(std::string(TUMBLEYARD_GAME_DATA_DIR) + "/shop.json");
    // Stops the test when fewer than two items came back, since the lines below index the default
    // colour at 0 and the default skin at 1.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].item->itemType, ItemType::Color);
    EXPECT_TRUE(entries[0].item->IsAlwaysUnlocked());
    EXPECT_EQ(entries[1].item->itemType, ItemType::Skin);
    EXPECT_TRUE(entries[1].item->IsAlwaysUnlocked());
    bool anyWearable = false, anyVideo = false;
    for (const ShopCatalogueEntry& e : entries) {
        anyWearable = anyWearable || !e.pieces.empty();
        anyVideo = anyVideo || e.item->unlockMethod_ == UnlockMethod::WatchAd;
    }
    EXPECT_TRUE(anyWearable);
    EXPECT_TRUE(anyVideo);
    // Goes through the whole log of the load and prints the text of a message at warning or above,
    // so a failure names the complaint.
    for (const auto& entry : log.Entries())
        EXPECT_LT(entry.level, ty::LogLevel::Warning) << entry.text;
}

// The two defaults, then the entry under test.
std::string WithDefaults(const std::string& entry) {
    // The entry is pasted in as it stands after the second comma, so it has to be one JSON value.
    // A bare 17 keeps the text well-formed and is refused as an entry, not as broken JSON.
    return std::string(R"({"items":[{"productId":"c0","itemName":"Default colour","itemType":"Color"},)"
                       R"({"productId":"s0","itemName":"Default","itemType":"Skin"},)") +
           entry + "]}";
}

// One field or entry at a time goes wrong; the rest of the item keeps its value or default.
TEST(ShopCatalogueTest, BadFieldsKeepTheirDefaultAndBadEntriesAreSkipped) {
    struct Case {
        const char* name;
        const char* entry;
        // 3 when the entry is kept beside the two defaults, 2 when it is skipped. The method,
        // type, red and pieces below are compared only when it is 3.
        size_t items;
        UnlockMethod method;
        ItemType type;
        float red;           // of the colour
        size_t pieces;       // read
        const char* logged;  // empty: nothing at warning or above
    };
    // An item without itemType is a skin, one without unlockMethod is a purchase, and red starts
    // at 1. A colour that is too short is not taken in part: [0.5] leaves red at 1, not 0.5. A
    // piece with a wrong field still counts as read (1), while a piece that is no object does not
    // (0).
    const Case cases[] = {
        {"good colour",
         R"({"productId":"c1","itemType":"Color","unlockMethod":"WatchAd","color":[0.5,0.2,0.1]})", 3,
         UnlockMethod::WatchAd, ItemType::Color, 0.5f, 0, ""},
        {"good hat",
         R"({"productId":"s1","unlockMethod":"Free","pieces":[{"shape":"cylinder","at":"head","size":[0.2,0.1,0.2]}]})",
         3, UnlockMethod::Free, ItemType::Skin, 1.0f, 1, ""},
        {"no method is a purchase", R"({"productId":"s1"})", 3, UnlockMethod::Purchase, ItemType::Skin, 1.0f,
         0, ""},
        {"unknown method", R"({"productId":"s1","unlockMethod":"Coins"})", 3, UnlockMethod::Purchase,
         ItemType::Skin, 1.0f, 0, "unlockMethod"},
        {"unknown kind", R"({"productId":"s1","itemType":"Shoe"})", 3, UnlockMethod::Purchase, ItemType::Skin,
         1.0f, 0, "itemType"},
        {"colour out of range", R"({"productId":"c1","itemType":"Color","color":[2,0,0]})", 3,
         UnlockMethod::Purchase, ItemType::Color, 1.0f, 0, "color"},
        {"colour too short", R"({"productId":"c1","itemType":"Color","color":[0.5]})", 3,
         UnlockMethod::Purchase, ItemType::Color, 1.0f, 0, "color"},
        {"piece of unknown shape keeps a box", R"({"productId":"s1","pieces":[{"shape":"teapot"}]})", 3,
         UnlockMethod::Purchase, ItemType::Skin, 1.0f, 1, "shape"},
        {"piece not an object", R"({"productId":"s1","pieces":[3]})", 3, UnlockMethod::Purchase,
         ItemType::Skin, 1.0f, 0, "not an object"},
        {"pieces not a list", R"({"productId":"s1","pieces":{}})", 3, UnlockMethod::Purchase, ItemType::Skin,
         1.0f, 0, "pieces"},
        {"piece far from the figure", R"({"productId":"s1","pieces":[{"position":[0,5,0]}]})", 3,
         UnlockMethod::Purchase, ItemType::Skin, 1.0f, 1, "position"},
        {"no product id", R"({"itemName":"Cap"})", 2, UnlockMethod::Purchase, ItemType::Skin, 1.0f, 0,
         "productId"},
        {"product id of another item", R"({"productId":"s0"})", 2, UnlockMethod::Purchase, ItemType::Skin,
         1.0f, 0, "already another item's"},
        {"not an object", R"(17)", 2, UnlockMethod::Purchase, ItemType::Skin, 1.0f, 0, "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a complaint from an earlier case cannot satisfy this
        // one.
        ty::LogCapture log;
        const auto entries = ShopCatalogue::Read(WithDefaults(c.entry), "test");
        // A failed ASSERT leaves the whole test, so a wrong count ends the loop before entries[2]
        // is touched.
        ASSERT_EQ(entries.size(), c.items);
        if (c.items == 3) {
            const ShopCatalogueEntry& e = entries[2];
            EXPECT_EQ(e.item->unlockMethod_, c.method);
            EXPECT_EQ(e.item->itemType, c.type);
            EXPECT_FLOAT_EQ(e.color.x, c.red);
            EXPECT_EQ(e.pieces.size(), c.pieces);
        }
        // The empty text matches any message, so this asks for no message at all at either level.
        if (*c.logged == '\0')
            EXPECT_FALSE(log.ContainsAt(ty::LogLevel::Warning, "") ||
                         log.ContainsAt(ty::LogLevel::Error, ""));
        else
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST(ShopCatalogueTest, APieceReadsItsShapePlaceAndLook) {
    const auto entries = ShopCatalogue::Read(
        WithDefaults(R"({"productId":"s1","pieces":[{"shape":"torus","at":"body","position":[0,0.1,0.2],)"
                     R"("size":[0.3,0.05,0.3],"rotation":[90,0,0],"color":[0.1,0.2,0.3,0.5]}]})"),
        "test");
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_EQ(entries[2].pieces.size(), 1u);
    const WearPiece& p = entries[2].pieces[0];
    EXPECT_EQ(p.shape, WearShape::Torus);
    EXPECT_EQ(p.point, WearPoint::Body);
    EXPECT_EQ(p.position, ty::Vec3(0.0f, 0.1f, 0.2f));
    EXPECT_EQ(p.size, ty::Vec3(0.3f, 0.05f, 0.3f));
    EXPECT_EQ(p.rotation, ty::Vec3(90.0f, 0.0f, 0.0f));
    // A piece's colour carries a fourth number here, where the item colours in the cases above
    // have three.
    EXPECT_EQ(p.color, ty::Vec4(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(entries[2].item->itemName, "s1") << "an unnamed item is named by its id";
}

TEST(ShopCatalogueTest, DefaultsOutOfPlaceAreReportedButTheItemsStay) {
    ty::LogCapture log;
    // The skin stands first and the colour second, the reverse of WithDefaults(). Both entries are
    // valid by themselves, so only their order is reported, and as an error.
    const auto entries = ShopCatalogue::Read(
        R"({"items":[{"productId":"s0","itemType":"Skin"},{"productId":"c0","itemType":"Color"}]})", "test");
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_TRUE(log.ContainsAt(ty::LogLevel::Error, "default colour"));
}

TEST(ShopCatalogueTest, TextThatIsNoListOfItemsGivesNone) {
    // In turn: no text, broken JSON, a list at the top, items that are not a list, and an object
    // without items.
    for (const char* text : {"", "{", "[]", R"({"items":3})", R"({"other":[]})"}) {
        SCOPED_TRACE(text);
        ty::LogCapture log;
        EXPECT_TRUE(ShopCatalogue::Read(text, "test").empty());
        EXPECT_TRUE(log.Contains("the shop has no items"));
    }
    // Here the list exists and is just empty. The result is the same as above, and only the log
    // tells the two apart.
    ty::LogCapture log;
    EXPECT_TRUE(ShopCatalogue::Read(R"({"items":[]})", "test").empty());
    EXPECT_FALSE(log.ContainsAt(ty::LogLevel::Error, "")) << "an empty shop is a shop";
}

}  // namespace
}  // namespace KestroGames

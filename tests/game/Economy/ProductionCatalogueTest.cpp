#include "game/Economy/ProductionCatalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace KestroGames {
namespace {

TEST(ProductionCatalogueTest, TheShippedGroupsLoadWithoutComplaint) {
    ty::LogCapture log;
    const auto groups = ProductionCatalogue::Load(std::string(TUMBLEYARD_GAME_DATA_DIR) + "/production.json");
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front().productionSettings.productionType, ProductionType::RedApples);
    EXPECT_EQ(groups.front().production.size(), 3u);
    for (const auto& entry : log.Entries())
        EXPECT_LT(entry.level, ty::LogLevel::Warning) << entry.text;
}

// One field or entry at a time goes wrong; the rest of the group keeps its value or default.
TEST(ProductionCatalogueTest, BadFieldsKeepTheirDefaultAndBadEntriesAreSkipped) {
    struct Case {
        const char* name;
        const char* entry;
        size_t groups;
        float basePrice;
        int machines;
        const char* logged;  // empty: nothing at warning or above
    };
    const Case cases[] = {
        {"good", R"({"productionType":"Corn","basePrice":40,"machines":2})", 1, 40, 2, ""},
        {"price too large", R"({"productionType":"Corn","basePrice":1e12})", 1, 3, 1, "basePrice"},
        {"price not a number", R"({"productionType":"Corn","basePrice":"lots"})", 1, 3, 1, "basePrice"},
        {"too many machines", R"({"productionType":"Corn","machines":1000})", 1, 3, 1, "machines"},
        {"no machines", R"({"productionType":"Corn","machines":0})", 1, 3, 1, "machines"},
        {"unknown kind", R"({"productionType":"Gold"})", 0, 0, 0, "not a machine kind"},
        {"the empty kind", R"({"productionType":"None"})", 0, 0, 0, "not a machine kind"},
        {"not an object", R"(17)", 0, 0, 0, "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ty::LogCapture log;
        const auto groups = ProductionCatalogue::Read(std::string(R"({"groups":[)") + c.entry + "]}", "test");
        ASSERT_EQ(groups.size(), c.groups);
        if (c.groups == 1) {
            EXPECT_EQ(groups[0].productionSettings.basePrice, c.basePrice);
            EXPECT_EQ(groups[0].production.size(), size_t(c.machines));
        }
        if (*c.logged == '\0')
            EXPECT_FALSE(log.ContainsAt(ty::LogLevel::Warning, "") ||
                         log.ContainsAt(ty::LogLevel::Error, ""));
        else
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

TEST(ProductionCatalogueTest, TextThatIsNoListOfGroupsGivesNone) {
    for (const char* text : {"", "{", "[]", R"({"groups":3})", R"({"other":[]})"}) {
        SCOPED_TRACE(text);
        ty::LogCapture log;
        EXPECT_TRUE(ProductionCatalogue::Read(text, "test").empty());
        EXPECT_TRUE(log.Contains("no machine groups"));
    }
}

}  // namespace
}  // namespace KestroGames

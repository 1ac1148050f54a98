/*
 * Checks how ProductionCatalogue turns JSON text into machine groups, from the shipped data file
 * down to single broken fields. Load reads a file for one course, ReadCourse picks a course out of
 * a text, and Read takes a text holding one list of groups. Bad input is expected to give fewer
 * groups or default values plus a log entry, so the tests look at both the result and a LogCapture
 * that is alive during the call.
 */
#include "game/Economy/ProductionCatalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace KestroGames {
namespace {

TEST(ProductionCatalogueTest, TheShippedCoursesLoadWithoutComplaintAndRise) {
    ty::LogCapture log;
    // The directory comes from the build, so this reads the game's real data and fails when an
    // edit to that file breaks the rules below.
    const std::string file = std::string(TUMBLEYARD_GAME_DATA_DIR) + "/production.json";
    // Starts below any real price, so the first course passes the comparison with its predecessor.
    float firstPrice = -1.0f;
    for (int course = 0; course < 5; ++course) {
        SCOPED_TRACE(course);
        const auto groups = ProductionCatalogue::Load(file, course);
        // Stops the test here if groups are missing, since front() on an empty list is undefined.
        ASSERT_GE(groups.size(), 3u);
        // Each course's first group costs more than the last course's, and pays more for it.
        EXPECT_GT(groups.front().productionSettings.basePrice, firstPrice);
        firstPrice = groups.front().productionSettings.basePrice;
        for (size_t g = 1; g < groups.size(); ++g)
            EXPECT_GT(groups[g].productionSettings.basePrice, groups[g - 1].productionSettings.basePrice)
                << "group " << g << " is dearer than the one before it";
    }
    const auto first = ProductionCatalogue::Load(file, 0);
    EXPECT_EQ(first.front().productionSettings.productionType, ProductionType::RedApples);
    EXPECT_LE(first.front().productionSettings.basePrice, 3.0f) << "a new wallet's first coins buy it";
    // The capture spans all the loads above, so a warning from any of the five courses fails the
    // test.
    for (const auto& entry : log.Entries())
        EXPECT_LT(entry.level, ty::LogLevel::Warning) << entry.text;
}

TEST(ProductionCatalogueTest, ACourseTheFileDoesNotHoldGetsNoGroups) {
    // Courses count from 0. The second one has an empty list, which is valid: it gives no groups
    // and no complaint, unlike index 2 or -1, which also gives none but is logged.
    const char* two = R"({"courses":[{"groups":[{"productionType":"Corn"}]},{"groups":[]}]})";
    struct Case {
        const char* name;
        const char* text;
        int course;
        size_t groups;
        const char* logged;  // empty: nothing at warning or above
    };
    const Case cases[] = {
        {"the first course", two, 0, 1, ""},
        {"the last course", two, 1, 0, ""},
        {"past the last", two, 2, 0, "course 2 is not among its 2 courses"},
        {"below the first", two, -1, 0, "course -1 is not among"},
        {"no list of courses", R"({"groups":[{"productionType":"Corn"}]})", 0, 0, "\"courses\""},
        {"a course that is no object", R"({"courses":[7]})", 0, 0, "no machine groups"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ty::LogCapture log;
        EXPECT_EQ(ProductionCatalogue::ReadCourse(c.text, "test", c.course).size(), c.groups);
        // The rows without an expected message check for silence instead; without this branch a
        // needless warning for good input would go unnoticed.
        if (*c.logged == '\0') {
            EXPECT_FALSE(log.ContainsAt(ty::LogLevel::Warning, "") ||
                         log.ContainsAt(ty::LogLevel::Error, ""));
        } else {
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        }
    }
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
    // The defaults that show through are a price of 3 and one machine: 1e12 gives 3, and both 1000
    // and 0 machines give 1. A bad kind drops the whole entry, and the zeros in those rows are not
    // compared.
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
        // Must stop the test on a mismatch, because groups[0] is read next.
        ASSERT_EQ(groups.size(), c.groups);
        if (c.groups == 1) {
            EXPECT_EQ(groups[0].productionSettings.basePrice, c.basePrice);
            // The machine count is not kept as a number here but shows as the length of the
            // production list.
            EXPECT_EQ(groups[0].production.size(), size_t(c.machines));
        }
        if (*c.logged == '\0')
            EXPECT_FALSE(log.ContainsAt(ty::LogLevel::Warning, "") ||
                         log.ContainsAt(ty::LogLevel::Error, ""));
        else
            EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
}

// Broken JSON, a root that is an array, a list of the wrong type and a missing key all end the
// same way: an empty result and one common message.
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

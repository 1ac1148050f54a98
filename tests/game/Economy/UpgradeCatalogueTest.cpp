// Reading the upgrade catalogue: one course's entries out of the list of courses, the checks on every
// field, and the shipped file.
#include "game/Economy/UpgradeCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/GameData.h"
#include "game/Economy/ProductionCatalogue.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

// The engine fixture supplies the captured log, which the tests search for warnings and errors.
class UpgradeCatalogueTest : public ty::testing::EngineTest {};

// Wraps the given text as the upgrades of a single course at index 0. The text may hold several
// entries separated by commas.
std::string OneCourse(const std::string& entry) {
    return R"({"courses": [ {"upgrades": [ )" + entry + R"( ]} ]})";
}

TEST_F(UpgradeCatalogueTest, ReadsTheAskedCourseInFileOrder) {
    // The two courses differ in length and content, so reading the wrong one would show at once.
    // The second also leaves out title, description and sprite, which must not cause a warning.
    const std::string text = R"({"courses": [
        {"upgrades": [{"type": "ProfitMultiplier", "productionType": "RedApples", "price": 150,
                       "profitMultiplier": 2, "title": "Juicier", "description": "Twice", "sprite": "coins"}]},
        {"upgrades": [{"type": "MoreSpeed", "productionType": "Corn", "price": 3000, "newProductionSpeed": 4},
                      {"type": "ProfitMultiplier", "productionType": "AmazonDelivery", "price": 9,
                       "profitMultiplier": 5}]}]})";
    // The second argument is the label that the log checks at the end look for, and the third is
    // the course index, counted from 0.
    const auto first = UpgradeCatalogue::Read(text, "test", 0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, UpgradeType::ProfitMultiplier);
    EXPECT_EQ(first[0].productionType, ProductionType::RedApples);
    EXPECT_EQ(first[0].title, "Juicier");
    EXPECT_EQ(first[0].description, "Twice");
    EXPECT_EQ(first[0].sprite.name, "coins");
    EXPECT_FLOAT_EQ(first[0].price, 150.0f);
    // Value gives the number that belongs to the entry's type: the multiplier 2 here, the
    // production speed 4 for the first entry of the second course.
    EXPECT_FLOAT_EQ(first[0].Value(), 2.0f);
    const auto second = UpgradeCatalogue::Read(text, "test", 1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].type, UpgradeType::MoreSpeed);
    EXPECT_FLOAT_EQ(second[0].Value(), 4.0f);
    EXPECT_EQ(second[1].productionType, ProductionType::AmazonDelivery);
    EXPECT_FLOAT_EQ(second[1].Value(), 5.0f);
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "test"));
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Error, "test"));
}

TEST_F(UpgradeCatalogueTest, ABadFieldKeepsItsDefaultWithAWarning) {
    // The last two members are the expected results after reading, not inputs. A refused price
    // becomes 0, a refused speed 1 and a refused multiplier 2, while the other fields of the entry
    // keep what the file gave.
    const struct {
        const char* entry;
        const char* field;
        float price;
        float value;
    } cases[] = {
        {R"({"type": "MoreSpeed", "productionType": "Corn", "price": -5, "newProductionSpeed": 3})", "price",
         0, 3},
        {R"({"type": "MoreSpeed", "productionType": "Corn", "price": "lots", "newProductionSpeed": 3})",
         "price", 0, 3},
        {R"({"type": "MoreSpeed", "productionType": "Corn", "price": 7, "newProductionSpeed": 0})",
         "newProductionSpeed", 7, 1},
        {R"({"type": "ProfitMultiplier", "productionType": "Corn", "price": 7, "profitMultiplier": 0.5})",
         "profitMultiplier", 7, 2},
        // The number a type does not use would become the entry's value: it is refused and stays 0.
        {R"({"type": "MoreSpeed", "productionType": "Corn", "price": 7, "newProductionSpeed": 3,
             "profitMultiplier": 10})",
         "profitMultiplier", 7, 3},
        {R"({"type": "ProfitMultiplier", "productionType": "Corn", "price": 7, "profitMultiplier": 2,
             "newProductionSpeed": 60})",
         "newProductionSpeed", 7, 2},
        {R"({"type": "ProfitMultiplier", "productionType": "Corn", "price": 7, "profitMultiplier": 2,
             "title": 12})",
         "title", 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Without clearing, a warning left by an earlier case could satisfy the check below.
        log_->Clear();
        const auto options = UpgradeCatalogue::Read(OneCourse(c.entry), "test", 0);
        ASSERT_EQ(options.size(), 1u);
        EXPECT_FLOAT_EQ(options[0].price, c.price);
        EXPECT_FLOAT_EQ(options[0].Value(), c.value);
        // The field name is searched for with its quotation marks, as the warning prints it, so
        // the word in running text doesn't count.
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, std::string("\"") + c.field + "\""));
    }
}

TEST_F(UpgradeCatalogueTest, AnEntryThatCannotBeUsedIsSkippedWithAnError) {
    // These entries lack something that has no usable default: a known upgrade type, a real
    // machine kind, or being an object at all. None is a valid name of the enum but is refused as
    // a machine kind.
    const struct {
        const char* entry;
        const char* message;
    } cases[] = {
        {R"({"type": "MoreSpeed", "productionType": "Turnips", "price": 1, "newProductionSpeed": 3})",
         "Turnips"},
        {R"({"type": "MoreSpeed", "productionType": "None", "price": 1, "newProductionSpeed": 3})", "None"},
        {R"({"type": "MoreSpeed", "price": 1, "newProductionSpeed": 3})", "machine kind"},
        {R"({"type": "Cheaper", "productionType": "Corn", "price": 1})", "Cheaper"},
        {R"("MoreSpeedCorn")", "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        log_->Clear();
        // A good entry follows the bad one, so the test tells skipping one entry from giving up on
        // the whole list. It has no price, which does not get it skipped.
        const std::string both =
            std::string(c.entry) +
            R"(, {"type": "MoreSpeed", "productionType": "Corn", "newProductionSpeed": 2})";
        const auto options = UpgradeCatalogue::Read(OneCourse(both), "test", 0);
        ASSERT_EQ(options.size(), 1u) << "the good entry after it is still read";
        EXPECT_EQ(options[0].productionType, ProductionType::Corn);
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, c.message));
    }
}

TEST_F(UpgradeCatalogueTest, AFileOrCourseThatIsNotThereGivesNoEntries) {
    // The ways to find nothing are text that isn't JSON, no list of courses, an index past the
    // end, a negative index, and a course that isn't an object. Each must give an empty list and
    // an error, not an exception.
    const struct {
        const char* text;
        int course;
    } cases[] = {
        {"not json", 0},
        {R"({"upgrades": []})", 0},
        {R"({"courses": [ {"upgrades": []} ]})", 1},
        {R"({"courses": [ {"upgrades": []} ]})", -1},
        {R"({"courses": [ 5 ]})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        log_->Clear();
        EXPECT_TRUE(UpgradeCatalogue::Read(c.text, "test", c.course).empty());
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, "no upgrades"));
    }
    // A missing file on disk ends the same way, with an empty list.
    EXPECT_TRUE(UpgradeCatalogue::Load(DataFolder() / "missing.json", 0).empty());
}

TEST_F(UpgradeCatalogueTest, TheShippedFileGivesEveryCourseUpgradesOfItsOwnMachines) {
    // Collects the kinds that have a machine group in the shipped production file. An upgrade for
    // another kind would have no machines to act on.
    std::set<ProductionType> machineKinds;
    for (const Unlockable& group : ProductionCatalogue::Load(content::GameDataFile("production.json")))
        machineKinds.insert(group.productionSettings.productionType);
    // Covers the indexes 0 to 4. A course added after them is not checked until this bound is
    // raised.
    for (int course = 0; course < 5; ++course) {
        SCOPED_TRACE(course);
        const auto options = UpgradeCatalogue::Load(content::GameDataFile("upgrades.json"), course);
        ASSERT_FALSE(options.empty());
        for (const ScriptableUpgradeOption& o : options) {
            EXPECT_TRUE(machineKinds.count(o.productionType))
                << ProductionTypeSettings::NameOf(o.productionType);
            // A price that is missing or refused ends up as 0, so this also catches mistakes in
            // the price field.
            EXPECT_GT(o.price, 0.0f);
            EXPECT_FALSE(o.title.empty());
        }
    }
    // The log isn't cleared inside the loop, so these two checks cover the loads of all five
    // courses.
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "upgrades"));
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Error, "upgrades"));
}

}  // namespace
}  // namespace KestroGames

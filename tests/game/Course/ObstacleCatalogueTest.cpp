/*
 * Feeds small JSON lists to the obstacle catalogue and checks what lands in the entries, the
 * hazard templates and the log. Tests register templates by kind, then Read parses entries against
 * them; a good entry yields settings and also writes its damage, price and tuning into the kind's
 * template. A bad entry is skipped with an error, while a bad tuning value costs only itself.
 * Templates must be registered before the read, as an entry without one is refused. Further tests
 * cover the shipped catalogue and the template registry itself.
 */
#include "game/Course/ObstacleCatalogue.h"

#include <string>

#include "content/ObstacleCatalogueFile.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Bomb.h"
#include "game/Course/ElectricShock.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"
#include "support/EngineTest.h"

namespace {

using namespace KestroGames::Tumbleyard;

// A kind with one tuning value of its own, to see the catalogue hand the kind its tuning.
class SwingingKind : public Obstacle {
  public:
    float swingSpeed = 5.0f;
    // The base call takes care of the shared keys such as hitForce; without it they would keep the
    // template's values. Read leaves its variable untouched when it refuses the value.
    void ApplyTuning(const ObstacleTuning& tuning) override {
        Obstacle::ApplyTuning(tuning);
        tuning.Read("swingSpeed", swingSpeed);
    }
};

class ObstacleCatalogueTest : public ty::testing::EngineTest {
  protected:
    // Registering a kind again puts the new template in the old one's place, which lets loops call
    // this afresh for each case. The returned component is the one the catalogue writes to, so a
    // test can set its values before a read and compare them after.
    template <typename Kind = Obstacle>
    Kind& Template(std::string_view kind) {
        ty::SceneObject& t = ty::SceneObject::CreateTemplate(std::string(kind));
        Kind& obstacle = t.Add<Kind>();
        templates.Register(kind, t);
        return obstacle;
    }

    // No file is opened: the name only has to turn up in the log messages. The list is the entries
    // separated by commas, without the brackets.
    ObstacleCatalogueEntries Read(const std::string& list) {
        return ObstacleCatalogue::Read("{\"obstacles\": [" + list + "]}", "test.json", templates);
    }

    ObstacleTemplates templates;
};

// BadEntries puts this entry first, so its kind "hammer" and its id 1 are what the repeated-kind
// and repeated-id rows collide with.
constexpr const char* kHammer =
    R"({"kind": "hammer", "id": 1, "name": "Big hammer", "sprite": "hammer-icon", "damage": 2.5,
        "basePrice": 100, "priceMultiplier": 1.5,
        "tuning": {"hitForce": 7, "minHipsVelocity": 0.5, "ragdollCollisionTimer": 0.3, "swingSpeed": 120}})";

TEST_F(ObstacleCatalogueTest, AGoodEntryConfiguresItsKindsTemplate) {
    SwingingKind& hammer = Template<SwingingKind>("hammer");
    ObstacleCatalogueEntries entries = Read(kHammer);

    ASSERT_EQ(entries.size(), 1u);
    const ObstacleSettings& e = *entries[0];
    // The entry is named by its kind; the display name "Big hammer" goes to the template's
    // ObstacleName.
    EXPECT_EQ(e.name, "hammer");
    EXPECT_EQ(e.sprite.name, "hammer-icon");
    EXPECT_FLOAT_EQ(e.damage, 2.5f);
    EXPECT_FLOAT_EQ(e.basePrice, 100.0f);
    EXPECT_FLOAT_EQ(e.priceMultiplier, 1.5f);
    EXPECT_EQ(e.obstaclePrefab.Get(), &hammer);
    // 100 × 1.5 × 1.5 × 1.5 is 337.5, and the price comes out as the whole number 338.
    EXPECT_EQ(e.GetPrice(3), 338.0f);

    EXPECT_EQ(hammer.id, 1);
    EXPECT_FLOAT_EQ(hammer.damage, 2.5f);
    EXPECT_EQ(hammer.Price, 100);
    EXPECT_EQ(hammer.ObstacleName, "Big hammer");
    EXPECT_FLOAT_EQ(hammer.hitForce, 7.0f);
    EXPECT_FLOAT_EQ(hammer.minHipsVelocity, 0.5f);
    EXPECT_FLOAT_EQ(hammer.ragdollCollisionTimer, 0.3f);
    EXPECT_FLOAT_EQ(hammer.swingSpeed, 120.0f);
    // Entry and template point to the same settings object, not to equal copies.
    EXPECT_EQ(hammer.obstacleSettings.get(), entries[0].get());
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Warning, "obstacle catalogue"));
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Error, "obstacle catalogue"));
}

// The text in `what` also becomes the test's name, so it must be unique in the table; `message`
// need only be a part of the logged text.
struct BadEntry {
    const char* what;
    const char* entry;
    const char* message;
};

class BadEntries : public ObstacleCatalogueTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(BadEntries, AreNamedInTheLogAndSkippedWhileTheOthersLoad) {
    // The toaster stays without a template, so the rows that give it a bad price, damage or id
    // need that fault logged even though the kind could not be used anyway. The spring has a
    // template object but no Obstacle on it.
    Template("hammer");
    Obstacle& saw = Template("saw");
    ty::SceneObject& bare = ty::SceneObject::CreateTemplate("bare spring");
    templates.Register("spring", bare);
    const BadEntry& bad = GetParam();

    const std::string good =
        R"({"kind": "saw", "id": 2, "damage": 1, "basePrice": 10, "priceMultiplier": 1.3})";
    // The bad entry sits in the middle, at index 1 counting from 0, so the saw after it shows that
    // reading goes on.
    ObstacleCatalogueEntries entries = Read(std::string(kHammer) + ", " + bad.entry + ", " + good);

    ASSERT_EQ(entries.size(), 2u) << bad.what;
    EXPECT_EQ(entries[0]->name, "hammer");
    EXPECT_EQ(entries[1]->name, "saw");
    EXPECT_EQ(saw.id, 2);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, "test.json': entry 1")) << bad.what;
    EXPECT_TRUE(log_->Contains(bad.message)) << bad.what;
}

// The id 4294967297 is 2^32 + 1, which cut to 32 bits would become 1, the hammer's id, so it has
// to be refused before it is narrowed. The damage 1e300 is past the largest float, about 3.4e38. A
// catapult is unknown to the game, while a toaster is a known kind that merely has no template
// here, and the two get different messages. A nested list is described by its outer length, so
// eight levels around one number read as a list of 1 values.
INSTANTIATE_TEST_SUITE_P(
    ObstacleCatalogue, BadEntries,
    ::testing::Values(
        BadEntry{"unknown kind",
                 R"({"kind": "catapult", "id": 9, "damage": 1, "basePrice": 1, "priceMultiplier": 1})",
                 "(\"catapult\") skipped: the game has no hazard of that kind"},
        BadEntry{"negative price",
                 R"({"kind": "toaster", "id": 9, "damage": 1, "basePrice": -5, "priceMultiplier": 1})",
                 "\"basePrice\" is -5; it must be a number from 0 to"},
        BadEntry{"negative multiplier",
                 R"({"kind": "toaster", "id": 9, "damage": 1, "basePrice": 5, "priceMultiplier": -2})",
                 "\"priceMultiplier\" is -2; it must be a number from 0 to"},
        BadEntry{"negative damage",
                 R"({"kind": "toaster", "id": 9, "damage": -1, "basePrice": 5, "priceMultiplier": 1})",
                 "\"damage\" is -1; it must be a number from 0 to"},
        BadEntry{"missing template",
                 R"({"kind": "toaster", "id": 9, "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
                 "(\"toaster\") skipped: no template is registered for this kind"},
        BadEntry{"template without an obstacle",
                 R"({"kind": "spring", "id": 9, "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
                 "its template 'bare spring' carries no Obstacle component"},
        BadEntry{"repeated kind",
                 R"({"kind": "hammer", "id": 9, "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
                 "an earlier entry already describes this kind"},
        BadEntry{"repeated id",
                 R"({"kind": "toaster", "id": 1, "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
                 "id 1 is already used by an earlier entry"},
        BadEntry{"missing price", R"({"kind": "toaster", "id": 9, "damage": 1, "priceMultiplier": 1})",
                 "\"basePrice\" is missing"},
        BadEntry{"price as text",
                 R"({"kind": "toaster", "id": 9, "damage": 1, "basePrice": "5", "priceMultiplier": 1})",
                 "\"basePrice\" is \"5\"; it must be a number"},
        BadEntry{"no id", R"({"kind": "toaster", "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
                 "\"id\" is missing; saved courses find hazards by it"},
        BadEntry{"no kind", R"({"id": 9, "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
                 "entry 1 (no kind) skipped"},
        BadEntry{"not an object", R"("hammer")", "it is \"hammer\", not an object"},
        BadEntry{"damage beyond a float",
                 R"({"kind": "toaster", "id": 9, "damage": 1e300, "basePrice": 5, "priceMultiplier": 1})",
                 "\"damage\" is 1e+300; it must be a number from 0 to"},
        BadEntry{"damage that would pay a million coins a hit",
                 R"({"kind": "toaster", "id": 9, "damage": 1e6, "basePrice": 5, "priceMultiplier": 1})",
                 "\"damage\" is 1000000; it must be a number from 0 to 10000"},
        BadEntry{
            "id beyond an int",
            R"({"kind": "toaster", "id": 4294967297, "damage": 1, "basePrice": 5, "priceMultiplier": 1})",
            "\"id\" is 4294967297; saved courses find hazards by it"},
        BadEntry{
            "deeply nested damage",
            R"({"kind": "toaster", "id": 9, "damage": [[[[[[[[1]]]]]]]], "basePrice": 5, "priceMultiplier": 1})",
            "\"damage\" is a list of 1 values"},
        BadEntry{
            "kind far too long",
            R"({"kind": "toastertoastertoastertoastertoastertoaster", "id": 9, "damage": 1, "basePrice": 5,
                     "priceMultiplier": 1})",
            "\"kind\" is missing, not a text or too long"}),
    [](const ::testing::TestParamInfo<BadEntry>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, so
        // "unknown kind" becomes "unknown_kind".
        std::string name = param.param.what;
        // A plain char can be negative, and isalnum is undefined for such values, hence the cast.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST_F(ObstacleCatalogueTest, BadTuningIsReportedAndLeavesTheTemplatesValue) {
    SwingingKind& hammer = Template<SwingingKind>("hammer");
    hammer.hitForce = 4.0f;
    // One bad key does not hold back the others: swingSpeed is taken although the three beside it
    // are not. The misspelt key is reported because nothing in the kind reads it.
    ObstacleCatalogueEntries entries = Read(
        R"({"kind": "hammer", "id": 1, "damage": 1, "basePrice": 5, "priceMultiplier": 1,
            "tuning": {"hitForce": "strong", "swingSpeeed": 90, "minHipsVelocity": [1, 2], "swingSpeed": 30}})");

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FLOAT_EQ(hammer.hitForce, 4.0f);
    EXPECT_FLOAT_EQ(hammer.swingSpeed, 30.0f);
    EXPECT_TRUE(log_->Contains("'hammer' tuning \"hitForce\" must be a number but is a text"));
    EXPECT_TRUE(log_->Contains("tuning \"swingSpeeed\" is not read by this kind"));
    EXPECT_TRUE(log_->Contains("tuning \"minHipsVelocity\" is a list of 2 values"));
}

TEST_F(ObstacleCatalogueTest, TuningOutsideItsRangeIsRefusedWithTheFileTheEntryAndTheKey) {
    const struct {
        const char* tuning;
        const char* logged;
    } cases[] = {
        {R"("ragdollCollisionTimer": -1)",
         "tuning \"ragdollCollisionTimer\" is -1; it must be a number from 0"},
        {R"("hitForce": 1e30)", "tuning \"hitForce\" is 1e+30; it must be a number from 0 to 1000"},
        {R"("hitForce": -3)", "tuning \"hitForce\" is -3; it must be a number from 0"},
        {R"("swingSpeed": 1e300)", "tuning \"swingSpeed\" is 1e+300"},
        {R"("minHipsVelocity": [1e300, 0, 0])", "tuning \"minHipsVelocity\" is a list of 3 values"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tuning);
        // A fresh template with known values for each case, so a value taken by mistake in one
        // cannot carry over to the next.
        SwingingKind& hammer = Template<SwingingKind>("hammer");
        hammer.hitForce = 4.0f;
        hammer.ragdollCollisionTimer = 0.2f;
        hammer.swingSpeed = 5.0f;
        // Cleared so that a message from an earlier case cannot satisfy the checks below.
        log_->Clear();
        // Of the two braces after the fragment, the first closes the tuning and the second the
        // entry; Read adds the rest of the document.
        ObstacleCatalogueEntries entries =
            Read(std::string(R"({"kind": "hammer", "id": 1, "damage": 1, "basePrice": 5, "priceMultiplier": 1,
                            "tuning": {)") +
                 c.tuning + "}}");
        ASSERT_EQ(entries.size(), 1u) << "a bad tuning value does not cost the entry";
        EXPECT_FLOAT_EQ(hammer.hitForce, 4.0f);
        EXPECT_FLOAT_EQ(hammer.ragdollCollisionTimer, 0.2f);
        EXPECT_FLOAT_EQ(hammer.swingSpeed, 5.0f);
        // A refused tuning value is logged as a warning, where a refused entry is an error.
        EXPECT_TRUE(
            log_->ContainsAt(ty::LogLevel::Warning, "obstacle catalogue 'test.json': entry 0 (\"hammer\")"));
        EXPECT_TRUE(log_->Contains(c.logged));
    }
}

// The electric field's times and the bomb's blast are read from the catalogue within their ranges; a value
// outside keeps the template's own.
TEST_F(ObstacleCatalogueTest, TheFieldsTimesAndTheBombsBlastAreReadWithinTheirRanges) {
    const struct {
        const char* key;
        float inRange, outOfRange;
    } cases[] = {
        {"shockTime", 1.5f, 11.0f},
        {"moveTime", 0.25f, -1.0f},
        {"explosionForce", 20.0f, 1000.0f},
        {"explosionRadius", 3.0f, 25.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ElectricShock& field = Template<ElectricShock>("electricShock");
        Bomb& bomb = Template<Bomb>("bomb");
        // Picks the field the key belongs to and reads it anew on each call, so it shows what the
        // last read left there.
        auto value = [&]() -> float {
            const std::string key = c.key;
            if (key == "shockTime")
                return field.shockTime;
            if (key == "moveTime")
                return field.moveTime;
            if (key == "explosionForce")
                return bomb.explosionForce;
            return bomb.explosionRadius;
        };
        const float own = value();
        // The same tuning goes to both kinds, though the key belongs to one of them.
        // std::to_string writes six decimals, so 1.5 arrives as 1.500000.
        auto read = [&](float v) {
            const std::string tuning =
                "\"tuning\": {\"" + std::string(c.key) + "\": " + std::to_string(v) + "}";
            Read(R"({"kind": "electricShock", "id": 7, "damage": 1, "basePrice": 5, "priceMultiplier": 1, )" +
                 tuning +
                 R"(}, {"kind": "bomb", "id": 10, "damage": 1, "basePrice": 5, "priceMultiplier": 1, )" +
                 tuning + "}");
        };
        log_->Clear();
        // The refused value goes first, while the field still holds its own value; after the good
        // read that comparison would no longer hold.
        read(c.outOfRange);
        EXPECT_EQ(value(), own) << "an out-of-range value was taken";
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, std::string("tuning \"") + c.key + "\" is"));
        read(c.inRange);
        EXPECT_FLOAT_EQ(value(), c.inRange);
    }
}

TEST_F(ObstacleCatalogueTest, DeeplyNestedValuesAreRefusedWithoutWalkingIntoThem) {
    Template("hammer");
    // With 100000 open brackets, code that called itself once per level could run out of stack.
    // The texts put this value in place of an entry, an id, a kind, one tuning value and the whole
    // tuning.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {
             R"({"obstacles": [)" + deep + "]}",
             R"({"obstacles": [{"kind": "hammer", "id": )" + deep + "}]}",
             R"({"obstacles": [{"kind": )" + deep + "}]}",
             R"({"obstacles": [{"kind": "hammer", "id": 1, "damage": 1, "basePrice": 5, "priceMultiplier": 1,
                 "tuning": {"hitForce": )" +
                 deep + "}}]}",
             R"({"obstacles": [{"kind": "hammer", "id": 1, "damage": 1, "basePrice": 5, "priceMultiplier": 1,
                 "tuning": )" +
                 deep + "}]}",
         }) {
        log_->Clear();
        ObstacleCatalogue::Read(text, "deep.json", templates);
        EXPECT_TRUE(log_->Contains("deep.json"));
        // A message that quoted the value would run to some 200000 characters, so the limit shows
        // that it was summed up instead.
        for (const ty::LogEntry& e : log_->Entries())
            EXPECT_LT(e.text.size(), 400u);
    }
}

TEST_F(ObstacleCatalogueTest, AFileThatCannotBeUsedGivesAnEmptyCatalogueAndSaysSo) {
    Template("hammer");
    // This parses as JSON, yet "obstacles" is a number where a list is needed, so the whole
    // document is refused.
    EXPECT_TRUE(ObstacleCatalogue::Read("{\"obstacles\": 3}", "broken.json", templates).empty());
    EXPECT_TRUE(
        log_->ContainsAt(ty::LogLevel::Error, "obstacle catalogue 'broken.json' is not a JSON object"));
    // Load takes a path; a file that is not there ends in an empty catalogue and a message, with
    // no exception for the caller to handle.
    EXPECT_TRUE(ObstacleCatalogue::Load(DataFolder() / "missing.json", templates).empty());
    EXPECT_TRUE(log_->Contains("missing.json' could not be read"));
}

TEST_F(ObstacleCatalogueTest, TheShippedCatalogueHasEveryKindOnceWithUniqueIds) {
    // Plain Obstacle templates are enough here, since the checks look at the entries and a tuning
    // key the template does not read does not cost an entry.
    for (std::string_view kind : ObstacleTemplates::KnownKinds())
        Template(kind);
    ObstacleCatalogueEntries entries = content::LoadObstacleCatalogue(templates);

    // Equal counts together with the matching names below prove that each kind appears once and in
    // the known order. Ids are covered too, as an entry with a used id would be skipped and leave
    // the count short.
    ASSERT_EQ(entries.size(), ObstacleTemplates::KnownKinds().size());
    EXPECT_FALSE(log_->ContainsAt(ty::LogLevel::Error, "obstacle catalogue"));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->name, ObstacleTemplates::KnownKinds()[i]);
        EXPECT_GT(entries[i]->GetPrice(0), 0.0f) << entries[i]->name;
        // Below 1 the price would fall as the count grows: 100 at 0.5 gives 50, then 25.
        EXPECT_GE(entries[i]->priceMultiplier, 1.0f) << entries[i]->name;
        EXPECT_GT(entries[i]->damage, 0.0f) << entries[i]->name;
    }
}

TEST_F(ObstacleCatalogueTest, TemplatesAreFoundByKindUntilTheyAreGone) {
    ty::SceneObject& catapult = ty::SceneObject::CreateTemplate("catapult");
    // The template object itself exists, so it is the kind's name alone that makes Register answer
    // false.
    EXPECT_FALSE(templates.Register("catapult", catapult));
    EXPECT_TRUE(log_->Contains("'catapult' (object 'catapult') is not a hazard kind the game knows"));

    Obstacle& first = Template("saw");
    EXPECT_EQ(templates.Find("saw"), &first.GetObject());
    // The later template replaces the earlier one, and the size stays 1 because the refused
    // catapult was not kept either.
    Obstacle& second = Template("saw");
    EXPECT_EQ(templates.Find("saw"), &second.GetObject());
    EXPECT_EQ(templates.Size(), 1u);
    EXPECT_EQ(templates.Find("hammer"), nullptr);

    ty::Destroy(second.GetObject());
    // A frame is run so that the destruction is complete; the registry then answers null instead
    // of a pointer to an object that is gone.
    RunFrames(1);
    EXPECT_EQ(templates.Find("saw"), nullptr);
}

}  // namespace

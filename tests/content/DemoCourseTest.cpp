// The demo arrangement of the first course: reading the file, refusing what cannot be placed, and the
// placed copies themselves.
#include "content/DemoCourse.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "content/CourseLayers.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "engine/core/Files.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// PlaceFrom covers the whole way from a written file to placed copies, while other tests hand text
// straight to ReadDemoCourse. Both report trouble through the log, so the tests judge by the
// returned list together with the logged messages.
class DemoCourseTest : public ty::testing::EngineTest {
  protected:
    void TearDown() override {
        // The chosen file outlives a test's scene, so it is reset here. The test of the game's own
        // arrangement calls DemoCourseFile without choosing one and relies on this.
        UseDemoCourseFile({});
        EngineTest::TearDown();
    }
    // Writes `text` as the arrangement and builds a scene of the kinds' templates with it placed.
    std::vector<ty::SceneObject*> PlaceFrom(const std::string& text) {
        const std::filesystem::path file = DataFolder() / "arrangement.json";
        EXPECT_TRUE(ty::Files::WriteTextAtomic(file, text));
        UseDemoCourseFile(file);
        std::vector<ty::SceneObject*> placed;
        // Templates are registered before the catalogue is loaded into them, and both come before
        // placing, so the copies are made from tuned templates. The callback fills `placed` by
        // reference, and the list is returned once LoadScene is done.
        LoadScene([&placed] {
            InstallGameSystems(ty::Engine::Current());
            DefineCourseLayers();
            KestroGames::Tumbleyard::ObstacleTemplates templates;
            RegisterHazardTemplates(templates);
            LoadObstacleCatalogue(templates);
            placed = PlaceDemoCourse(nullptr);
        });
        return placed;
    }
    // Counts entries at Error level or above since the log was last cleared; warnings do not
    // count.
    int Errors() const {
        const auto& entries = log_->Entries();
        return int(std::count_if(entries.begin(), entries.end(),
                                 [](const auto& e) { return e.level >= ty::LogLevel::Error; }));
    }
};

TEST_F(DemoCourseTest, EntriesThatCannotBePlacedAreNamedAndSkippedAndTheRestAreRead) {
    struct Case {
        const char* entry;
        const char* logged;  // a part of the message that names what is wrong
    };
    // Each entry is well-formed JSON that is refused for one reason, and `logged` pins that
    // reason, so a refusal on other grounds fails the row. In the rotation row 1e40 lies beyond
    // the largest float, about 3.4e38. The heavily bracketed rows expect a description of the
    // outermost list alone.
    const Case bad[] = {
        {R"(42)", "is not an object"},
        {R"({"position": [0, 1, 2]})", "\"kind\" is missing"},
        {R"({"kind": "anvil", "position": [0, 1, 2]})", "\"anvil\""},
        {R"({"kind": 3, "position": [0, 1, 2]})", "\"kind\" is 3"},
        {R"({"kind": "saw"})", "has no \"position\""},
        {R"({"kind": "saw", "position": [0, 1]})", "\"position\" is a list of 2 values"},
        {R"({"kind": "saw", "position": [0, "up", 2]})", "not three numbers"},
        {R"({"kind": "saw", "position": [0, 1, 2], "rotation": "upright"})", "\"rotation\""},
        // Finite as a double, infinite as the float it is kept in.
        {R"({"kind": "saw", "position": [0, 1e300, 2]})",
         "\"position\" is a list of 3 values, not three numbers"},
        {R"({"kind": "saw", "position": [0, 1, 2], "rotation": [0, 0, 1e40]})", "\"rotation\" is a list"},
        {R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
         "a list of 1 values is not an object"},
        {R"({"kind": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["saw"]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
         "\"kind\" is a list"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.entry);
        // Cleared for each row, so that the count of one error below belongs to this entry.
        log_->Clear();
        // The bad entry comes first and a good one follows: the message must name index 0, and the
        // reader must carry on to the spring instead of giving up on the list.
        const std::string text = std::string(R"({"hazards": [)") + c.entry +
                                 R"(, {"kind": "spring", "position": [0, 0.5, 3], "rotation": [0, 90, 0]}]})";
        const std::vector<DemoHazard> hazards = ReadDemoCourse(text, "test.json");
        ASSERT_EQ(hazards.size(), 1u) << "the good entry after the bad one is still read";
        EXPECT_EQ(hazards[0].kind, "spring");
        EXPECT_EQ(hazards[0].position, ty::Vec3(0.0f, 0.5f, 3.0f));
        EXPECT_EQ(hazards[0].rotation, ty::Vec3(0.0f, 90.0f, 0.0f));
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(log_->Contains("test.json")) << "the message names the file";
        EXPECT_TRUE(log_->Contains("hazard 0")) << "and the entry";
        EXPECT_TRUE(log_->Contains(c.logged));
    }
}

TEST_F(DemoCourseTest, AFileThatIsNoArrangementLeavesTheCourseEmptyWithAnError) {
    // In turn: no text at all, a list at the top level, \"hazards\" that is not a list, a misspelt
    // key, and text that breaks off inside the list. Each must give one error, not a silent empty
    // course.
    for (const char* text : {"", "[1, 2]", R"({"hazards": 3})", R"({"hazard": []})", "{\"hazards\": [ "}) {
        SCOPED_TRACE(text);
        log_->Clear();
        EXPECT_TRUE(ReadDemoCourse(text, "broken.json").empty());
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(log_->Contains("broken.json"));
    }
    // Without a rotation the hazard stands as its template does.
    const auto hazards =
        ReadDemoCourse(R"({"hazards": [{"kind": "saw", "position": [1, 2, 3]}]})", "ok.json");
    ASSERT_EQ(hazards.size(), 1u);
    EXPECT_EQ(hazards[0].rotation, ty::Vec3(0.0f));
}

TEST_F(DemoCourseTest, EachHazardIsALivePlacedCopyOfItsTunedTemplate) {
    const std::vector<ty::SceneObject*> placed = PlaceFrom(R"({"hazards": [
        {"kind": "saw", "position": [0, 2, -1], "rotation": [30, 0, 0]},
        {"kind": "hammer", "position": [0, 5, 1], "rotation": [180, 0, 0]},
        {"kind": "saw", "position": [0, 2, 4]}]})");
    // The loop below indexes the expected values by place in `placed`, so the copies must come
    // back in the order of the file, and there must be exactly three.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(Errors(), 0);
    const ty::Vec3 expected[] = {{0, 2, -1}, {0, 5, 1}, {0, 2, 4}};
    const ty::Vec3 turns[] = {{30, 0, 0}, {180, 0, 0}, {0, 0, 0}};
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        ty::SceneObject& copy = *placed[i];
        EXPECT_FALSE(copy.IsTemplate());
        EXPECT_TRUE(copy.IsActiveInTree());
        EXPECT_LT(glm::length(copy.GetTransform().Position() - expected[i]), 1e-5f);
        // Rotations are compared by the angle between them, not by their Euler angles, because one
        // rotation has several Euler forms: half a turn about x is also half a turn about y
        // combined with half a turn about z.
        const float angle = ty::AngleBetween(copy.GetTransform().Rotation(), ty::FromEuler(turns[i]));
        EXPECT_LT(angle, 0.01f);
        auto* obstacle = copy.Get<KestroGames::Tumbleyard::Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        // Placed for good: out of edit mode, on the hazards' layer, tuned by the catalogue.
        EXPECT_FALSE(obstacle->errorChecking);
        EXPECT_EQ(copy.Layer(), CourseLayer::Obstacle);
        ASSERT_NE(obstacle->obstacleSettings, nullptr);
        EXPECT_EQ(obstacle->damage, obstacle->obstacleSettings->damage);
    }
    EXPECT_NE(placed[0], placed[2]) << "two of a kind are two copies";
}

TEST_F(DemoCourseTest, AHazardWhoseKindTheCatalogueDidNotTuneIsPlacedWithAWarning) {
    const std::filesystem::path file = DataFolder() / "arrangement.json";
    // PlaceFrom is not used here because it registers the templates and loads the catalogue. This
    // test leaves both steps out and expects the spring to be placed all the same, with a warning
    // in place of an error.
    ASSERT_TRUE(
        ty::Files::WriteTextAtomic(file, R"({"hazards": [{"kind": "spring", "position": [0, 1, 2]}]})"));
    UseDemoCourseFile(file);
    std::vector<ty::SceneObject*> placed;
    LoadScene([&placed] {
        InstallGameSystems(ty::Engine::Current());
        DefineCourseLayers();
        placed = PlaceDemoCourse(nullptr);  // no catalogue read
    });
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "has no catalogue entry"));
}

TEST_F(DemoCourseTest, DeeplyNestedEntriesAreRefusedWithoutWalkingIntoThem) {
    // The nested list is tried as the whole entry and as each of its three fields. At 100000
    // levels, code that calls itself once per level risks running out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& entry :
         {deep, R"({"kind": )" + deep + "}", R"({"kind": "saw", "position": )" + deep + "}",
          R"({"kind": "saw", "position": [0, 1, 2], "rotation": )" + deep + "}"}) {
        log_->Clear();
        EXPECT_TRUE(ReadDemoCourse(R"({"hazards": [)" + entry + "]}", "deep.json").empty());
        EXPECT_EQ(Errors(), 1);
        ASSERT_EQ(log_->Entries().size(), 1u);
        // An entry here is over 200000 characters long, so a message under 300 cannot be quoting
        // it in full.
        EXPECT_LT(log_->Entries()[0].text.size(), 300u);
    }
}

TEST_F(DemoCourseTest, AnArrangementOfMoreHazardsThanTheCapPlacesTheFirstAndSaysHowManyWereDropped) {
    std::string list;
    // With a cap of 128, a list of 200 leaves 72 dropped, the figure the message must give. Going
    // over the cap is logged as an error, yet the hazards up to it are kept.
    for (int i = 0; i < 200; ++i)
        list += std::string(i ? ", " : "") + R"({"kind": "saw", "position": [0, 5, 0]})";
    const std::vector<DemoHazard> hazards = ReadDemoCourse(R"({"hazards": [)" + list + "]}", "pile.json");
    EXPECT_EQ(hazards.size(), kMaxDemoHazards);
    EXPECT_TRUE(log_->ContainsAt(
        ty::LogLevel::Error, "'pile.json' lists 200 hazards; only the first 128 are placed, the other 72"));
}

TEST_F(DemoCourseTest, AnArrangementThatIsNoRegularFilePlacesNothingAtOnce) {
    const std::filesystem::path fifo = DataFolder() / "fifo.json";
    // Opening a FIFO for reading normally blocks until something opens it for writing, which
    // nothing here does, and /dev/zero never reaches an end. Reading either to its end would hang
    // the test instead of failing it, so the kind of file has to be checked before reading.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& file : {std::filesystem::path("/dev/zero"), fifo}) {
        SCOPED_TRACE(file.string());
        log_->Clear();
        UseDemoCourseFile(file);
        // Starts with one null entry, so that an empty list afterwards shows that the callback ran
        // and PlaceDemoCourse returned nothing.
        std::vector<ty::SceneObject*> placed{nullptr};
        LoadScene([&placed] { placed = PlaceDemoCourse(nullptr); });
        EXPECT_TRUE(placed.empty());
        EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Error, "is not a regular file"));
        EXPECT_TRUE(
            log_->ContainsAt(ty::LogLevel::Error, "could not be read; the course starts without hazards"));
    }
}

TEST_F(DemoCourseTest, AMissingFilePlacesNothingAndSaysSo) {
    UseDemoCourseFile(DataFolder() / "no such arrangement.json");
    std::vector<ty::SceneObject*> placed{nullptr};
    LoadScene([&placed] { placed = PlaceDemoCourse(nullptr); });
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(log_->Contains("no such arrangement.json"));
}

TEST_F(DemoCourseTest, TheGamesArrangementHasEveryKindAndReadsCleanly) {
    // No file is chosen in this test, so DemoCourseFile gives the default path and the check runs
    // on the arrangement the game itself uses.
    const std::optional<std::string> text = ty::Files::ReadText(DemoCourseFile());
    ASSERT_TRUE(text.has_value()) << DemoCourseFile();
    const std::vector<DemoHazard> hazards = ReadDemoCourse(*text, DemoCourseFile().string());
    EXPECT_EQ(Errors(), 0);
    std::set<std::string> kinds;
    for (const DemoHazard& h : hazards)
        kinds.insert(h.kind);
    // Each known kind must appear at least once. The names come as string_view and are turned into
    // std::string because the set is searched by its own key type.
    for (std::string_view kind : KestroGames::Tumbleyard::ObstacleTemplates::KnownKinds())
        EXPECT_TRUE(kinds.count(std::string(kind))) << kind;
}

}  // namespace
}  // namespace content

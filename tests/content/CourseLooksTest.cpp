// The five courses: every look comes from data/courses.json and differs from the others, the first keeps
// its long-standing shape, bad fields keep that course's defaults, and every course really plays — the
// figure launches, tumbles down its ramps to the floor and is put back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "content/BuildList.h"
#include "content/CourseLoader.h"
#include "content/CourseLook.h"
#include "content/CourseScene.h"
#include "content/RunMonitor.h"
#include "engine/core/Files.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Camera.h"
#include "game/SaveLoad/Player.h"
#include "support/EngineTest.h"

namespace content {
namespace {

// These tests check the course looks at two levels: what the loader makes of the course list, both
// as shipped and with damaged text, and what a headless run of each course scene does. A
// default-constructed CourseLook serves as the yardstick, since the first course and each fallback
// must match it. The loading tests read the engine's log as well as the returned look, so a case
// clears the log before it loads and counts warnings afterwards.
class CourseLooksTest : public ty::testing::EngineTest {
  protected:
    // The path is the same on each call, so a later case overwrites the text of the one before.
    // The write is checked with EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    std::filesystem::path Write(const std::string& text) {
        const std::filesystem::path file = DataFolder() / "courses.json";
        EXPECT_TRUE(ty::Files::WriteTextAtomic(file, text));
        return file;
    }
    // Counts errors too, since anything at Warning level or above qualifies. The count covers the
    // whole log since it was last cleared.
    int Warnings() const {
        int count = 0;
        for (const auto& entry : log_->Entries())
            count += int(entry.level) >= int(ty::LogLevel::Warning);
        return count;
    }
};

TEST_F(CourseLooksTest, TheShippedFileGivesFiveDifferentCoursesAndTheFirstAsItStands) {
    const std::vector<CourseLook> looks = LoadCourseLooks();
    ASSERT_EQ(looks.size(), size_t(kCourseScenes));
    EXPECT_EQ(Warnings(), 0);
    const CourseLook first;
    EXPECT_EQ(looks[0].figureStart, first.figureStart);
    EXPECT_EQ(looks[0].figureStart, CourseLayout::FigureStart());
    EXPECT_EQ(looks[0].startPlatformEdge, CourseLayout::kStartPlatformEdge);
    EXPECT_EQ(looks[0].CameraPosition(), CourseLayout::CameraPosition());
    // Stops the test on a mismatch, because the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(looks[0].ramps.size(), first.ramps.size());
    for (size_t i = 0; i < first.ramps.size(); ++i) {
        EXPECT_EQ(looks[0].ramps[i].y, first.ramps[i].y);
        EXPECT_EQ(looks[0].ramps[i].z, first.ramps[i].z);
        EXPECT_EQ(looks[0].ramps[i].tilt, first.ramps[i].tilt);
    }
    // Sets drop duplicates, so a set as large as the list proves that no two courses share a
    // value.
    std::set<std::tuple<float, float, float>> skies;
    // Two courses may have the same number of ramps as long as their start heights differ, and the
    // reverse.
    std::set<std::pair<float, size_t>> shapes;
    // Starting from 0 also makes the first course's price have to be positive.
    int lastPrice = 0;
    for (const CourseLook& look : looks) {
        SCOPED_TRACE(look.name);
        skies.insert({look.skyColor.x, look.skyColor.y, look.skyColor.z});
        shapes.insert({look.figureStart.y, look.ramps.size()});
        EXPECT_GT(look.price, lastPrice) << "each course costs more to leave than the one before";
        lastPrice = look.price;
    }
    EXPECT_EQ(skies.size(), looks.size()) << "every course has its own sky";
    EXPECT_EQ(shapes.size(), looks.size()) << "and its own start height and ramps";
}

TEST_F(CourseLooksTest, BadFieldsKeepThatCoursesDefaults) {
    // Supplies the expected value wherever a case's field is refused or left out.
    const CourseLook d;
    struct Case {
        const char* course;  // the second course's entry
        const char* field;   // what the warning names; empty: no warning
        float startHeight, edge;
        size_t ramps;
        int price;
        float skyRed;
    };
    // Without a usable startPlatformEdge the edge follows the start's z by 0.75: a start at -5.5
    // gives -4.75, and a start at -3 with the refused edge of -4 gives -2.25. A refused start
    // keeps the default edge as well. Ramps stand or fall as a list: one entry without a tilt
    // brings back all 3 default ramps, while a single complete ramp replaces them.
    const Case cases[] = {
        {R"({"start": [20, -5.5], "price": 7, "colours": {"sky": [0.1, 0.2, 0.3]}})", "", 20, -4.75f, 3, 7,
         0.1f},
        {R"({"start": [40, -5.5]})", "start", d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
        {R"({"start": "high"})", "start", d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
        {R"({"start": [20, -3], "startPlatformEdge": -4})", "startPlatformEdge", 20, -2.25f, 3, d.price,
         d.skyColor.x},
        {R"({"price": 0})", "price", d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
        {R"({"price": 1e30})", "price", d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
        {R"({"colours": {"sky": [2, 0, 0]}})", "sky", d.figureStart.y, d.startPlatformEdge, 3, d.price,
         d.skyColor.x},
        {R"({"colours": {"sky": [0.5]}})", "sky", d.figureStart.y, d.startPlatformEdge, 3, d.price,
         d.skyColor.x},
        {R"({"ramps": [{"y": 5, "z": 0, "length": 6, "tilt": 20}]})", "", d.figureStart.y,
         d.startPlatformEdge, 1, d.price, d.skyColor.x},
        {R"({"ramps": [{"y": 5, "z": 0, "length": 6, "tilt": 20}, {"y": 5, "z": 0, "length": 6}]})", "ramps",
         d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
        {R"({"ramps": []})", "ramps", d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
        {R"({"ramps": [1,2,3,4,5,6,7,8,9]})", "ramps", d.figureStart.y, d.startPlatformEdge, 3, d.price,
         d.skyColor.x},
        {R"({"cameraZLimits": [10, 20]})", "cameraZLimits", d.figureStart.y, d.startPlatformEdge, 3, d.price,
         d.skyColor.x},
        {R"("not a course")", "course 1", d.figureStart.y, d.startPlatformEdge, 3, d.price, d.skyColor.x},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        log_->Clear();
        // The tested entry sits at index 1 among five, so the list itself has the right length and
        // only that entry can cause a warning.
        const std::filesystem::path file =
            Write(std::string(R"({"courses": [{}, )") + c.course + R"(, {}, {}, {}]})");
        const CourseLook look = LoadCourseLook(1, file);
        EXPECT_EQ(look.figureStart.y, c.startHeight);
        EXPECT_EQ(look.startPlatformEdge, c.edge);
        EXPECT_EQ(look.ramps.size(), c.ramps);
        EXPECT_EQ(look.price, c.price);
        EXPECT_EQ(look.skyColor.x, c.skyRed);
        if (std::string(c.field).empty()) {
            EXPECT_EQ(Warnings(), 0);
        } else {
            // Exactly one warning is wanted, and the next check reads the last log entry, so the
            // warning must also be the last thing logged.
            ASSERT_EQ(Warnings(), 1);
            EXPECT_NE(log_->Entries().back().text.find(c.field), std::string::npos)
                << log_->Entries().back().text;
        }
    }
}

TEST_F(CourseLooksTest, AMissingOrBrokenFileAndAShortListGiveTheFirstCoursesLook) {
    struct Case {
        const char* text;  // nullptr: no file
        int course;
    };
    // In order: no file, text that does not parse, a courses value that is not a list, and a list
    // of one entry asked for index 4.
    const Case cases[] = {{nullptr, 2}, {"{", 2}, {R"({"courses": {}})", 1}, {R"({"courses": [{}]})", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        log_->Clear();
        // A name that Write does not use, so the file stays absent whatever the order of the
        // cases.
        const std::filesystem::path file = c.text ? Write(c.text) : DataFolder() / "none.json";
        const CourseLook look = LoadCourseLook(c.course, file);
        EXPECT_EQ(look.figureStart, CourseLook{}.figureStart);
        EXPECT_EQ(look.ramps.size(), CourseLook{}.ramps.size());
        EXPECT_GE(Warnings(), 1) << "the log says why";
    }
    log_->Clear();
    // With no path given both calls read the default file; valid indices run from 0 to 4.
    EXPECT_EQ(LoadCourseLook(7).name, LoadCourseLook(0).name) << "a course outside the five takes the first";
    EXPECT_GE(Warnings(), 1);
}

// Each course scene opened the way the game opens it: its course level stored, its scene loaded.
class CoursePlayTest : public ty::testing::EngineTest, public ::testing::WithParamInterface<int> {
  protected:
    // Registration fills the scene list that the test searches by name, so it has to come before
    // any IndexOf.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScenes();
    }
};

TEST_P(CoursePlayTest, TheFigureLaunchesTumblesToTheFloorAndIsPutBack) {
    const int course = GetParam();
    const CourseLook look = LoadCourseLook(course);
    // Must be stored before the scene loads: the scene's loader goes by the stored level, and a
    // different one would leave another scene active.
    ty::Settings().SetInt(KestroGames::Player::levelkey, course);
    const int index = GetEngine().GetScenes().IndexOf(CourseSceneName(course));
    // Course scenes are registered in one unbroken block, in course order.
    ASSERT_EQ(index, kScenesBeforeCourses + course);
    GetEngine().GetScenes().LoadNow(index);
    ty::HeadlessLoop loop(GetEngine());
    ty::HeadlessRunLimits limits;
    // The run must be long enough for at least two resets and one full tumble to the floor on the
    // slowest course.
    limits.maxSeconds = 45.0;
    loop.Run(limits);
    EXPECT_EQ(ty::Scenes::ActiveIndex(), index) << "the scene's loader keeps the course of the stored level";
    ASSERT_TRUE(ty::Camera::Main());
    EXPECT_EQ(ty::Camera::Main()->ClearColor(), look.skyColor);
    RunMonitor* monitor = RunMonitor::Find();
    ASSERT_NE(monitor, nullptr);
    const RunSummary s = monitor->Summary();
    EXPECT_GE(s.resets, 2) << s.ToText();
    // A figure is put back only after a launch, so resets may lag behind launches but not
    // outnumber them.
    EXPECT_GE(s.launches, s.resets) << s.ToText();
    EXPECT_GE(s.runsToFloor, 1) << s.ToText();
    // The half unit of slack allows for the tracked height lying a little below the configured
    // start; the floor check below allows a whole unit above the floor's top.
    EXPECT_GT(s.ragdollMaxY, look.figureStart.y - 0.5) << "the figure starts on this course's platform";
    EXPECT_LT(s.ragdollMinY, CourseLayout::kFloorTop + 1.0) << "and reaches the landing floor";
    EXPECT_EQ(s.nanDetected, 0u);
}

// Range leaves out its end value, so the parameters are 0 to kCourseScenes - 1.
INSTANTIATE_TEST_SUITE_P(EveryCourse, CoursePlayTest, ::testing::Range(0, kCourseScenes));

TEST(CourseSceneNames, TheFirstCourseKeepsItsNameAndTheOthersAreNumbered) {
    // Course 0 has no number in its name, so the suffix equals the zero-based index: the last of
    // five is course4.
    const std::pair<int, const char*> cases[] = {{0, "course"}, {1, "course1"}, {4, "course4"}};
    for (const auto& [course, name] : cases)
        EXPECT_EQ(CourseSceneName(course), name);
}

}  // namespace
}  // namespace content

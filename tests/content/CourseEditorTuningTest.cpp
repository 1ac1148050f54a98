// The starting wallet and the drag's feel from data/course-editor.json: the shipped file, and every way a
// field can be unusable, each keeping its default with a message that names the file and the field.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/CourseEditorTuning.h"
#include "engine/core/Log.h"
#include "gtest/gtest.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Checks the loader of the course editor's tuning values against the shipped file, against small
// JSON texts written to a temporary file, and against a path where no file exists. Every load
// happens while a log capture is alive, because the loader reports trouble through the log and
// still returns usable values. The fixture only picks the path; a file appears there when a test
// calls the helper that writes it.
class CourseEditorTuningTest : public ::testing::Test {
  protected:
    // The process id and the test's name go into the file name, so test processes running side by
    // side do not overwrite each other's file.
    void SetUp() override {
        file_ = fs::temp_directory_path() / ("tumbleyard-course-editor-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Removing a path that does not exist is no error for this call, so the test that never writes
    // the file can share this clean-up.
    void TearDown() override { fs::remove(file_); }
    CourseEditorTuning Load(const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, which puts the text
        // on disk before the loader opens the file. Opening it also empties the file, so nothing
        // of the previous case remains.
        std::ofstream(file_) << text;
        return LoadCourseEditorTuning(file_);
    }
    fs::path file_;
};

TEST_F(CourseEditorTuningTest, TheShippedFileIsTakenWithoutAWord) {
    ty::LogCapture capture;
    const CourseEditorTuning tuning = LoadCourseEditorTuning();
    EXPECT_GT(tuning.startingMoney, 0.0f) << "a new player can buy a first hazard";
    EXPECT_FALSE(capture.ContainsAt(ty::LogLevel::Warning, "course editor"));
    EXPECT_FALSE(capture.ContainsAt(ty::LogLevel::Error, "course editor"));
}

// The first case is fully usable and must stay silent; the others each break one thing and expect
// the defaults throughout. 1e39 is a valid JSON number but lies beyond the largest float, about
// 3.4e38, and the array shows that the top level has to be an object.
TEST_F(CourseEditorTuningTest, AnUnusableFieldKeepsItsDefaultAndIsNamed) {
    const CourseEditorTuning defaults;
    const struct {
        const char* text;
        const char* named;  // empty: nothing to say
        float startingMoney, lerpSpeed, shakeDuration, shakeMagnitude;
    } cases[] = {
        {R"({"startingMoney": 40, "lerpSpeed": 6, "shakeDuration": 0.5, "shakeMagnitude": 0.1})", "", 40, 6,
         0.5f, 0.1f},
        {R"({"startingMoney": -1})", "startingMoney", defaults.startingMoney, defaults.lerpSpeed,
         defaults.shakeDuration, defaults.shakeMagnitude},
        {R"({"lerpSpeed": 0})", "lerpSpeed", defaults.startingMoney, defaults.lerpSpeed,
         defaults.shakeDuration, defaults.shakeMagnitude},
        {R"({"shakeDuration": "long"})", "shakeDuration", defaults.startingMoney, defaults.lerpSpeed,
         defaults.shakeDuration, defaults.shakeMagnitude},
        {R"({"shakeMagnitude": 1e39})", "shakeMagnitude", defaults.startingMoney, defaults.lerpSpeed,
         defaults.shakeDuration, defaults.shakeMagnitude},
        {R"([1, 2])", "not a JSON object", defaults.startingMoney, defaults.lerpSpeed, defaults.shakeDuration,
         defaults.shakeMagnitude},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case keeps an earlier message from passing for this one's.
        ty::LogCapture capture;
        const CourseEditorTuning tuning = Load(c.text);
        EXPECT_EQ(tuning.startingMoney, c.startingMoney);
        EXPECT_EQ(tuning.lerpSpeed, c.lerpSpeed);
        EXPECT_EQ(tuning.shakeDuration, c.shakeDuration);
        EXPECT_EQ(tuning.shakeMagnitude, c.shakeMagnitude);
        // An empty name has the terminating zero as its first character, which sends the usable
        // case to the branch that expects no warning about this file.
        if (*c.named) {
            EXPECT_TRUE(capture.Contains(c.named));
            EXPECT_TRUE(capture.Contains(file_.string()));
        } else {
            EXPECT_FALSE(capture.ContainsAt(ty::LogLevel::Warning, file_.string()));
        }
    }
}

TEST_F(CourseEditorTuningTest, AMissingFileGivesTheDefaultsAndSaysSo) {
    ty::LogCapture capture;
    // No test text was written here, so the path is a name without a file.
    const CourseEditorTuning tuning = LoadCourseEditorTuning(file_);
    EXPECT_EQ(tuning.startingMoney, CourseEditorTuning{}.startingMoney);
    EXPECT_TRUE(capture.ContainsAt(ty::LogLevel::Warning, "not found"));
}

}  // namespace
}  // namespace content

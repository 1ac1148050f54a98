/*
 * Loads the course editor's tuning from a JSON file over built-in defaults. The file is read with
 * a size limit, parsed, checked to be an object and then read field by field against the ranges
 * below. Every way out returns a usable tuning, so callers need no error path.
 */
#include "content/CourseEditorTuning.h"

#include <nlohmann/json.hpp>

#include "content/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace content {

namespace {

namespace fields = ty::JsonFields;

constexpr fields::Range kMoneyRange{0.0, 1.0e9};
// The lower end lies above zero, so a file cannot bring the following to a standstill.
constexpr fields::Range kLerpSpeedRange{0.1, 1000.0};
constexpr fields::Range kShakeDurationRange{0.0, 5.0};
constexpr fields::Range kShakeMagnitudeRange{0.0, 1.0};
// A tuning file is a few lines long.
constexpr size_t kMostBytes = 64 * 1024;

}  // namespace

std::filesystem::path CourseEditorTuningFile() {
    return GameDataFile("course-editor.json");
}

CourseEditorTuning LoadCourseEditorTuning(const std::filesystem::path& file) {
    CourseEditorTuning tuning;
    const std::optional<std::string> text = ty::Files::ReadText(file, kMostBytes);
    if (!text) {
        ty::Log::Warning("course editor tuning '{}' not found; the defaults are used", file.string());
        return tuning;
    }
    // Parsing without exceptions turns broken text into a discarded value, which is handled like a
    // root that is not an object.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        ty::Log::Error("course editor tuning '{}' is not a JSON object; fix the file. The defaults are used",
                       file.string());
        return tuning;
    }
    // Gives the log lines for refused fields their file and subject.
    const fields::Place place{file.string(), "course editor tuning"};
    fields::ReadNumber(root, "startingMoney", tuning.startingMoney, kMoneyRange, place);
    fields::ReadNumber(root, "lerpSpeed", tuning.lerpSpeed, kLerpSpeedRange, place);
    fields::ReadNumber(root, "shakeDuration", tuning.shakeDuration, kShakeDurationRange, place);
    fields::ReadNumber(root, "shakeMagnitude", tuning.shakeMagnitude, kShakeMagnitudeRange, place);
    return tuning;
}

}  // namespace content

// CourseEditorTuning: the player's first wallet and the feel of moving hazards, from
// data/course-editor.json.
//
// Ranges (a value outside its range, of the wrong type or not finite is logged with the file and the
// field, and the default is used):
//   startingMoney    0 .. 1e9 money units: a new player's wallet          (default 10)
//   lerpSpeed        0.1 .. 1000 m/s: how fast a dragged hazard follows    (default 12)
//   shakeDuration    0 .. 5 s: one shake of a hazard that may not go there (default 0.25)
//   shakeMagnitude   0 .. 1 m: its largest step per physics step and axis  (default 0.02)
#pragma once

#include <filesystem>

namespace content {

struct CourseEditorTuning {
    float startingMoney = 10.0f;
    float lerpSpeed = 12.0f;
    float shakeDuration = 0.25f;
    float shakeMagnitude = 0.02f;
};

std::filesystem::path CourseEditorTuningFile();
// A missing file gives the defaults with a warning; bad fields are logged and keep their defaults.
CourseEditorTuning LoadCourseEditorTuning(const std::filesystem::path& file = CourseEditorTuningFile());

}  // namespace content

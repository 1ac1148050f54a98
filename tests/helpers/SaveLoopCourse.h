// SaveLoopCourse: the course the save-loop helper saves at its k-th save, known to the crash test too, so
// that a save file can be checked byte for byte against the save it must be.
#pragma once

#include <string>
#include <vector>

#include "game/SaveLoad/CourseSaveText.h"
#include "game/SaveLoad/SerializableVector3.h"

namespace ty::testing {

struct LoopCourse {
    std::vector<int> ids;
    std::vector<KestroGames::SerializableVector3> positions;
};

// Between 150 and 249 hazards, so saves differ in length as well as in content.
inline LoopCourse LoopCourseOf(int k) {
    LoopCourse course;
    const int count = 150 + k % 100;
    for (int i = 0; i < count; ++i) {
        course.ids.push_back((k + i) % 5);
        course.positions.push_back(
            {0.0f, float(i) * 0.5f - float(k % 7) * 0.125f, float(k % 11) - float(i) * 0.25f});
    }
    return course;
}

inline float LoopMoneyOf(int k) {
    return float(k) + 0.5f;
}

inline std::string LoopTextOf(int k) {
    const LoopCourse course = LoopCourseOf(k);
    std::string text;
    KestroGames::CourseSaveText::Write(text, LoopMoneyOf(k), course.ids, course.positions);
    return text;
}

}  // namespace ty::testing

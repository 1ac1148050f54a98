// DemoCourse: a fixed arrangement of hazards (data/demo-course.json) a course can be built with instead of
// the player's own course, for tests, benchmarks, screenshots and `tumbleyard --demo-course`. Each entry
// names a hazard kind, where its template's origin goes and how it is turned (Euler degrees, as
// Transform::SetEuler reads them) on the first course; each is a live copy of the kind's tuned template,
// placed for good (SetConvex(false)), under `parent`.
//
// An entry may say which of the first course's ramps it stands on ("ramp": 1 .. 3). On another course it
// then follows that course's ramp of the same number: it keeps its height over the ramp, its share of the
// way along it and its turn against the ramp's tilt. An entry whose ramp the course does not have is left
// out (said in the log); one without a ramp (on the landing floor, which every course shares) stays put.
// Following the ramps keeps the arrangement playable on every course: hazards placed for the first
// course's ramps would float beside another course's.
//
// The file:  {"hazards": [{"kind": "saw", "position": [0, 12.1, -2.6], "rotation": [30, 0, 0],
//                          "ramp": 1}, ...]}
// "rotation" may be left out (no turn), "ramp" too. An entry that cannot be used — not an object, an
// unknown kind, a position that is not three numbers within ±1000 m, a rotation outside ±3600°, a ramp
// that is not a whole number 1 .. 3 — is named in the log and skipped; a missing, unreadable, non-regular
// or larger than 1 MiB file leaves the course empty with an error in the log. At most kMaxDemoHazards
// entries are read; the log says how many more were dropped.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace ty {
class SceneObject;
class Transform;
}  // namespace ty

namespace content {

// Room for a full course and the idle-hazard benchmarks, few enough that a pile at one point cannot stall
// the frame.
inline constexpr size_t kMaxDemoHazards = 128;

struct DemoHazard {
    std::string kind;
    ty::Vec3 position{0.0f};
    ty::Vec3 rotation{0.0f};
    int ramp = 0;  // the first course's ramp it stands on, from 1; 0: none (the floor)
};

struct CourseLook;

// The shipped arrangement, data/demo-course.json.
std::filesystem::path DefaultDemoCourseFile();
// The arrangement asked for, or the shipped one when none is.
std::filesystem::path DemoCourseFile();
// The course is built from this arrangement from now on (the executable's --demo-course); empty goes back
// to the player's own course, which starts empty.
void UseDemoCourseFile(const std::filesystem::path& file);
// An arrangement was asked for.
bool DemoCourseChosen();

// While alive, the first course is built from an arrangement (the shipped one unless told another);
// afterwards from the player's own course again. Tests and benchmarks that measure a course with hazards
// on it hold one.
class DemoCourseChoice {
  public:
    explicit DemoCourseChoice(const std::filesystem::path& file = DefaultDemoCourseFile()) {
        UseDemoCourseFile(file);
    }
    ~DemoCourseChoice() { UseDemoCourseFile({}); }
    DemoCourseChoice(const DemoCourseChoice&) = delete;
    DemoCourseChoice& operator=(const DemoCourseChoice&) = delete;
};

// `source` names the text in messages.
std::vector<DemoHazard> ReadDemoCourse(std::string_view text, std::string_view source);

// Where `hazard` stands on the course of `look`, its ramp followed as above: false when that course has
// no such ramp. The first course's look gives the entry's own pose.
bool DemoHazardPose(const DemoHazard& hazard, const CourseLook& look, ty::Vec3& position, ty::Quat& rotation);

// Reads the arrangement file and places a copy of each hazard's template on the course of `look` (the first
// course by default). Returns the copies placed.
std::vector<ty::SceneObject*> PlaceDemoCourse(ty::Transform* parent);
std::vector<ty::SceneObject*> PlaceDemoCourse(ty::Transform* parent, const CourseLook& look);

}  // namespace content

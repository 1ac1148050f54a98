/*
 * Turns the courses JSON file into one CourseLook per course scene, with defaults for whatever is
 * absent or refused. LoadCourseLooks starts from a full list of defaults and overwrites it entry
 * by entry, so the caller gets kCourseScenes looks even when the file cannot be read. ReadCourse
 * passes each entry through one reader per group of fields, and a refusal in one group leaves the
 * others to be read. ReadStart has to run before ReadCameraLimits, which tests its limits against
 * the start. The RampLook and CourseLook methods derive directions and positions from the values
 * read.
 */
#include "content/CourseLook.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "content/CourseLoader.h"
#include "content/GameData.h"
#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using nlohmann::json;
namespace fields = ty::JsonFields;

constexpr size_t kMostBytes = 256 * 1024;
constexpr fields::Range kPriceRange{1.0, 10000000.0};
constexpr fields::Range kColourRange{0.0, 1.0};
constexpr fields::Range kIntensityRange{0.0, 4.0};
constexpr fields::Range kStartHeightRange{2.0, 30.0};
constexpr fields::Range kCourseZRange{-20.0, 20.0};
constexpr fields::Range kEdgeAheadRange{0.2, 4.0};
constexpr fields::Range kRampHeightRange{-5.0, 40.0};
constexpr fields::Range kRampLengthRange{1.0, 20.0};
constexpr fields::Range kTiltRange{-60.0, 60.0};
constexpr fields::Range kCameraZRange{-100.0, 100.0};
constexpr size_t kMostRamps = 8;
// Ramps and figure lie on the plane x = 0, so the camera stands 30 m to the side of it. The
// default start gives the camera position (-30, 16, -5.5).
constexpr float kCameraBack = -30.0f;
constexpr float kCameraAboveFigure = 1.0f;

// A list of `least`..`most` numbers within `range`, or nothing (logged) when the value is there but unusable.
bool ReadNumbers(const json& object, const char* key, float* into, size_t least, size_t most,
                 fields::Range range, const fields::Place& place, size_t* count = nullptr) {
    if (!object.contains(key))
        return false;
    const json& list = object[key];
    // The size test comes first because callers pass an array with room for exactly `most`
    // numbers. The loop stops at the first number that does not fit.
    bool fits = list.is_array() && list.size() >= least && list.size() <= most;
    for (size_t i = 0; fits && i < list.size(); ++i)
        fits = fields::NumberProblem<float>(list[i], range).empty();
    if (!fits) {
        fields::LogRefusal(
            place, key, list,
            fmt::format("a list of {} to {} numbers, each {} .. {}", least, most, range.min, range.max));
        return false;
    }
    // Copying waits until the whole list has passed, so a list with one bad number leaves the
    // caller's values untouched.
    for (size_t i = 0; i < list.size(); ++i)
        into[i] = fields::NumberValue<float>(list[i]);
    if (count)
        *count = list.size();
    return true;
}

void ReadColour(const json& colours, const char* key, ty::Vec4& into, const fields::Place& place) {
    float read[4] = {into.x, into.y, into.z, into.w};
    size_t count = 0;
    // With three numbers the opacity becomes 1, whatever the default was: [0.2, 0.4, 0.6] gives
    // (0.2, 0.4, 0.6, 1).
    if (ReadNumbers(colours, key, read, 3, 4, kColourRange, place, &count))
        into = ty::Vec4(read[0], read[1], read[2], count == 4 ? read[3] : 1.0f);
}

void ReadColours(const json& entry, CourseLook& look, const fields::Place& place) {
    if (!entry.contains("colours"))
        return;
    const json& colours = entry["colours"];
    if (!colours.is_object()) {
        fields::LogRefusal(place, "colours", colours, "an object of colours");
        return;
    }
    ReadColour(colours, "ramp", look.rampColor, place);
    ReadColour(colours, "start", look.startColor, place);
    ReadColour(colours, "ground", look.groundColor, place);
    ReadColour(colours, "sky", look.skyColor, place);
    ReadColour(colours, "backdrop", look.backdropColor, place);
}

void ReadLight(const json& entry, CourseLook& look, const fields::Place& place) {
    if (!entry.contains("light"))
        return;
    const json& light = entry["light"];
    if (!light.is_object()) {
        fields::LogRefusal(place, "light", light, "an object with \"color\" and \"intensity\"");
        return;
    }
    float colour[3] = {look.lightColor.x, look.lightColor.y, look.lightColor.z};
    if (ReadNumbers(light, "color", colour, 3, 3, kColourRange, place))
        look.lightColor = ty::Vec3(colour[0], colour[1], colour[2]);
    fields::ReadNumber(light, "intensity", look.lightIntensity, kIntensityRange, place);
}

// The start and the platform's edge go together: an edge that does not stand just ahead of the start
// would leave the figure hanging in the air or on a ledge, so it then takes its place from the start.
void ReadStart(const json& entry, CourseLook& look, const fields::Place& place) {
    const CourseLook defaults;
    if (entry.contains("start")) {
        const json& start = entry["start"];
        const bool fits = start.is_array() && start.size() == 2 &&
                          fields::NumberProblem<float>(start[0], kStartHeightRange).empty() &&
                          fields::NumberProblem<float>(start[1], kCourseZRange).empty();
        if (fits) {
            look.figureStart =
                ty::Vec3(0.0f, fields::NumberValue<float>(start[0]), fields::NumberValue<float>(start[1]));
        } else {
            fields::LogRefusal(
                place, "start", start,
                fmt::format("[height, z] with a height of {} .. {} m and z {} .. {} m", kStartHeightRange.min,
                            kStartHeightRange.max, kCourseZRange.min, kCourseZRange.max));
        }
    }
    // The gap between the default start and the default edge, -4.75 - (-5.5) = 0.75 m, is kept for
    // a moved start. A start at z 2 puts the edge at 2.75 unless the file names one.
    const float ahead = defaults.startPlatformEdge - defaults.figureStart.z;
    float edge = look.figureStart.z + ahead;
    if (entry.contains("startPlatformEdge")) {
        // The allowed range moves with the start: for a start at z 2 the edge may lie from 2.2 to
        // 6. If the start was refused, figureStart still holds the default and the range is built
        // around that.
        const fields::Range range{look.figureStart.z + kEdgeAheadRange.min,
                                  look.figureStart.z + kEdgeAheadRange.max};
        fields::ReadNumber(entry, "startPlatformEdge", edge, range, place);
    }
    look.startPlatformEdge = edge;
}

// All four keys are required, so a ramp without a tilt is refused and does not take the default
// tilt. A failed read may leave `ramp` half filled, which does no harm because ReadRamps then
// drops the whole list.
bool ReadRamp(const json& item, RampLook& ramp) {
    if (!item.is_object())
        return false;
    const std::pair<const char*, std::pair<float*, fields::Range>> parts[] = {
        {"y", {&ramp.y, kRampHeightRange}},
        {"z", {&ramp.z, kCourseZRange}},
        {"length", {&ramp.length, kRampLengthRange}},
        {"tilt", {&ramp.tilt, kTiltRange}},
    };
    for (const auto& [key, target] : parts) {
        if (!item.contains(key) || !fields::NumberProblem<float>(item[key], target.second).empty())
            return false;
        *target.first = fields::NumberValue<float>(item[key]);
    }
    return true;
}

void ReadRamps(const json& entry, CourseLook& look, const fields::Place& place) {
    if (!entry.contains("ramps"))
        return;
    const json& list = entry["ramps"];
    std::vector<RampLook> ramps;
    // An empty list is refused too, so a course keeps at least one ramp.
    bool fits = list.is_array() && !list.empty() && list.size() <= kMostRamps;
    for (size_t i = 0; fits && i < list.size(); ++i) {
        RampLook ramp;
        fits = ReadRamp(list[i], ramp);
        ramps.push_back(ramp);
    }
    if (!fits) {
        fields::LogRefusal(
            place, "ramps", list,
            fmt::format("a list of 1 to {} ramps, each {{y, z, length, tilt}} within range", kMostRamps));
        return;
    }
    look.ramps = std::move(ramps);
}

void ReadCameraLimits(const json& entry, CourseLook& look, const fields::Place& place) {
    float limits[2] = {look.cameraZLimits.x, look.cameraZLimits.y};
    if (!ReadNumbers(entry, "cameraZLimits", limits, 2, 2, kCameraZRange, place))
        return;
    // The limits are inclusive for the start: with a start at z -5.5, [-5.5, 30] is accepted and
    // [-5, 30] is refused. Equal limits are refused.
    const float z = look.figureStart.z;
    if (!(limits[0] < limits[1]) || z < limits[0] || z > limits[1]) {
        fields::LogRefusal(place, "cameraZLimits", entry["cameraZLimits"],
                           "[least, most] with least below most, holding the figure's start");
        return;
    }
    look.cameraZLimits = ty::Vec2(limits[0], limits[1]);
}

CourseLook ReadCourse(const json& entry, const fields::Place& place) {
    CourseLook look;
    fields::ReadText(entry, "name", look.name, 64, place);
    fields::ReadNumber(entry, "price", look.price, kPriceRange, place);
    ReadColours(entry, look, place);
    ReadLight(entry, look, place);
    // This has to come before ReadCameraLimits, which would otherwise compare the limits with the
    // default start.
    ReadStart(entry, look, place);
    ReadRamps(entry, look, place);
    ReadCameraLimits(entry, look, place);
    return look;
}

}  // namespace

ty::Quat RampLook::Turn() const {
    return ty::FromEuler({tilt, 0.0f, 0.0f});
}

ty::Vec3 RampLook::Along() const {
    return Turn() * ty::Vec3(0.0f, 0.0f, 1.0f);
}

ty::Vec3 RampLook::Up() const {
    return Turn() * ty::Vec3(0.0f, 1.0f, 0.0f);
}

// Along() points downhill only for a positive tilt. At 30 degrees it is about (0, -0.5, 0.87); at
// -30 it is (0, 0.5, 0.87), which climbs, so it is reversed. A level ramp counts as running
// towards +z.
ty::Vec3 RampLook::Downhill() const {
    return tilt >= 0.0f ? Along() : -Along();
}

// Half a length against the downhill direction. For the first default ramp, centred at y 12.5 and
// z -1.5, that is 3.75 m back and gives about y 14.4, z -4.75, right at the default platform edge.
ty::Vec3 RampLook::UpperEnd() const {
    return Centre() - Downhill() * (0.5f * length);
}

ty::Vec3 CourseLook::CameraPosition() const {
    return {kCameraBack, figureStart.y + kCameraAboveFigure, figureStart.z};
}

std::filesystem::path CoursesFile() {
    return GameDataFile("courses.json");
}

std::vector<CourseLook> LoadCourseLooks(const std::filesystem::path& file) {
    // The list has its full size from the start, so each early return below still hands out a look
    // for every course scene.
    std::vector<CourseLook> looks(static_cast<size_t>(kCourseScenes));
    const std::string path = file.string();
    const std::optional<std::string> text = ty::Files::ReadText(file, kMostBytes);
    if (!text) {
        ty::Log::Warning("courses '{}' not found; every course takes the first course's look", path);
        return looks;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches together with a wrong shape.
    const json root = json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("courses") ||
        !root["courses"].is_array()) {
        ty::Log::Error(
            "courses '{}' is not an object with a \"courses\" list; fix the file. Every course takes "
            "the first course's look",
            path);
        return looks;
    }
    const json& list = root["courses"];
    if (list.size() != looks.size())
        ty::Log::Warning("courses '{}' lists {} courses for {} course scenes; {}", path, list.size(),
                         looks.size(),
                         list.size() < looks.size() ? "the missing ones take the first course's look"
                                                    : "the extra ones are not used");
    // The place in the list decides the course: entry 0 belongs to the first course scene. The
    // loop ends with the shorter of the two lists.
    for (size_t i = 0; i < looks.size() && i < list.size(); ++i) {
        const std::string entry = "course " + std::to_string(i);
        if (!list[i].is_object()) {
            ty::Log::Warning("courses '{}': {} is {}, not an object; it takes the first course's look", path,
                             entry, fields::Describe(list[i]));
            continue;
        }
        looks[i] = ReadCourse(list[i], fields::Place{path, entry});
    }
    return looks;
}

CourseLook LoadCourseLook(int course, const std::filesystem::path& file) {
    if (course < 0 || course >= kCourseScenes) {
        ty::Log::Error("course {} is not one of the {} courses; the first course's look is used", course,
                       kCourseScenes);
        // The fallback is the file's first entry and not the built-in defaults, unless that entry
        // could not be read. The index below is then within the list, which has kCourseScenes
        // looks.
        course = 0;
    }
    return LoadCourseLooks(file)[size_t(course)];
}

}  // namespace content

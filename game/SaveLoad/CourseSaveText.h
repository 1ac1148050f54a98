// CourseSaveText: the course save as text — written compactly, member by member, and read back through
// the checked field reader.
//
// The layout is {"0":{"money":M},"1":{"Item1":[ids],"Item2":[{"x":X,"y":Y,"z":Z},...]}}: no whitespace,
// members in that order, floats in the shortest form that reads back to the same float with ".0" on whole
// numbers (250.0), ints plainly. Writing appends to a caller's buffer, so a save with a buffer reserved at
// load allocates nothing. Reading sorts what it finds into a usable course, a course whose two lists
// differ in length (the common prefix is kept), or text that is no course save at all; single bad
// entries (an id that is no whole number, a position that is not three finite numbers inside the course
// bounds) are skipped with a warning each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/SaveLoad/SerializableVector3.h"

namespace KestroGames {

// What a course save holds.
struct CourseSave {
    // Nothing when the file's money is missing or unusable: the scene's wallet stays then.
    std::optional<float> money;
    std::vector<int> ids;
    std::vector<SerializableVector3> positions;
};

// The box a saved hazard must stand in; beyond it a position is taken for damage, not for the player's.
struct CourseBounds {
    ty::Vec3 min{-1.0e4f};
    ty::Vec3 max{1.0e4f};
};

namespace CourseSaveText {

// Appends `value` in the shortest form that reads back to it, with ".0" when that form is a whole number
// without an exponent. A value that is not finite has no JSON form; 0.0 is written and false returned.
bool AppendFloat(std::string& out, float value);

// Replaces `out` with the save of a course. Entries past the shorter list, and hazards whose position is
// not finite, are left out (each logged as an error, since they mean a fault in the caller).
void Write(std::string& out, float money, const std::vector<int>& ids,
           const std::vector<SerializableVector3>& positions);

enum class Outcome {
    Read,           // a course save; `save` holds it (bad entries skipped)
    LengthsDiffer,  // a course save whose lists differ in length; `save` holds the common prefix
    NotASave,       // not JSON, or not shaped like a course save; `save` is empty
};

struct ReadResult {
    Outcome outcome = Outcome::NotASave;
    CourseSave save;
    // For NotASave and LengthsDiffer: what is wrong, for the log.
    std::string problem;
};

// `file` names the text in the log lines.
ReadResult Read(std::string_view text, std::string_view file, const CourseBounds& bounds);

}  // namespace CourseSaveText

}  // namespace KestroGames

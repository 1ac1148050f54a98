// ObstacleTuningRanges: the range each hazard tuning value of the catalogue may take, by key. The
// catalogue refuses a value outside it (logged, the template's own value kept). A number key not listed
// here need only be finite as a float; every component of a vector must lie in kVectorRange unless the
// key lists its own. docs/data-files.md lists the table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/core/JsonFields.h"

namespace KestroGames::Tumbleyard {

struct TuningRange {
    std::string_view key;
    ty::JsonFields::Range range;
};

// Every listed key with its range, in the order the docs list them.
std::span<const TuningRange> TuningRanges();
// The range of `key`, or nullopt when the table does not list it.
std::optional<ty::JsonFields::Range> TuningRangeOf(std::string_view key);

// Any number a float holds.
inline constexpr ty::JsonFields::Range kAnyFloat{-3.4e38, 3.4e38};
// Vector components: positions and directions on a course some tens of metres across.
inline constexpr ty::JsonFields::Range kVectorRange{-1000.0, 1000.0};

}  // namespace KestroGames::Tumbleyard

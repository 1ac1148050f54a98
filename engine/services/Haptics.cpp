/*
 * Maps presets to names and back through one table, and puts the on/off switch in front of the
 * derived class's Perform. Playing by name goes through playing by enum, so the switch is tested
 * in one place.
 */
#include "engine/services/Haptics.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace ty {

namespace {
constexpr std::array<std::pair<HapticPreset, std::string_view>, 2> kNames{{
    {HapticPreset::RigidImpact, "rigid impact"},
    {HapticPreset::Success, "success"},
}};
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    for (const auto& [p, name] : kNames) {
        if (p == preset)
            return name;
    }
    return "unknown";
}

// The match is exact, case included: "Success" finds nothing.
std::optional<HapticPreset> HapticPresetFromName(std::string_view name) {
    for (const auto& [p, n] : kNames) {
        if (n == name)
            return p;
    }
    return std::nullopt;
}

void Haptics::SetEnabled(bool enabled) {
    if (enabled_ != enabled)
        Log::Debug("haptics switched {}", enabled ? "on" : "off");
    enabled_ = enabled;
}

void Haptics::Play(HapticPreset preset) {
    if (enabled_)
        Perform(preset);
}

// The result says whether the name is known, not whether anything was felt: it is true even while
// the switch is off.
bool Haptics::Play(std::string_view presetName) {
    auto preset = HapticPresetFromName(presetName);
    if (!preset) {
        Log::Warning("haptics: no preset named '{}'; use \"rigid impact\" or \"success\"", presetName);
        return false;
    }
    Play(*preset);
    return true;
}

}  // namespace ty

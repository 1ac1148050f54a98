// Haptics: short vibrations for interface feedback — a global switch and a few named presets.
//
// Presets are picked by enum or by their names ("rigid impact", "success"); an unknown name is logged and
// ignored. While the switch is off, Play does nothing. The switch lives in memory only. Implementations
// override Perform; the desktop one is DesktopHaptics. Depends on Service and Log.
#pragma once

#include <optional>
#include <string_view>

#include "engine/services/Service.h"

namespace ty {

enum class HapticPreset { RigidImpact, Success };

std::string_view HapticPresetName(HapticPreset preset);
std::optional<HapticPreset> HapticPresetFromName(std::string_view name);

class Haptics : public Service {
  public:
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    void Play(HapticPreset preset);
    // False (and a warning) when no preset has that name.
    bool Play(std::string_view presetName);

  protected:
    virtual void Perform(HapticPreset preset) = 0;

  private:
    bool enabled_ = true;
};

}  // namespace ty

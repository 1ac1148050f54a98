// DesktopHaptics: haptics on a desktop — rumbles a connected game controller through SDL, otherwise only
// notes the preset in the debug log.
//
// Configuration: per preset the strengths of the low- and high-frequency motors (0..1) and a length in
// milliseconds. Controllers are opened lazily, on the first Play, and looked for again while none is
// attached; the game controller subsystem is started then too (and stopped again on destruction when
// this class started it). No device is ever required. Depends on SDL2 and Haptics.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/services/Haptics.h"

struct _SDL_GameController;

namespace ty {

struct RumbleShape {
    float lowMotor = 0.0f;   // 0..1
    float highMotor = 0.0f;  // 0..1
    uint32_t milliseconds = 0;
};

struct DesktopHapticsOptions {
    // Indexed by HapticPreset.
    std::array<RumbleShape, 2> shapes{{
        {0.45f, 1.0f, 40},    // rigid impact: short and hard
        {0.25f, 0.65f, 140},  // success: longer and softer
    }};
    // False keeps SDL's controller subsystem closed (every Play only logs).
    bool useControllers = true;
};

class DesktopHaptics final : public Haptics {
  public:
    explicit DesktopHaptics(DesktopHapticsOptions options = {});
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    const DesktopHapticsOptions& Options() const { return options_; }
    // Presets that reached a controller, and presets that found none.
    int RumbleCount() const { return rumbles_; }
    int UnfeltCount() const { return unfelt_; }

  protected:
    void Perform(HapticPreset preset) override;

  private:
    bool EnsureController();
    void CloseController();

    DesktopHapticsOptions options_;
    _SDL_GameController* controller_ = nullptr;
    std::string controllerName_;
    bool subsystemTried_ = false;
    bool subsystemOurs_ = false;
    bool subsystemReady_ = false;
    int rumbles_ = 0;
    int unfelt_ = 0;
};

}  // namespace ty

/*
 * Turns a haptic preset into a controller rumble. Perform looks up the preset's shape, has
 * EnsureController find an open, attached controller, and counts the outcome as a rumble or as
 * unfelt. The open handle is kept between calls, so devices are searched again only when it is
 * missing or detached.
 */
#include "engine/services/DesktopHaptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace ty {

namespace {
// Scales 0..1 to SDL's 16-bit motor range, rounding to nearest: 0.45 gives 29490.75, plus 0.5, cut
// to 29491. The clamp keeps the result at 65535 or below, so it cannot wrap.
uint16_t MotorLevel(float strength) {
    return uint16_t(std::clamp(strength, 0.0f, 1.0f) * 65535.0f + 0.5f);
}
}  // namespace

DesktopHaptics::DesktopHaptics(DesktopHapticsOptions options) : options_(options) {}

// The controller is closed before its subsystem may go away.
DesktopHaptics::~DesktopHaptics() {
    CloseController();
    if (subsystemOurs_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::CloseController() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        controllerName_.clear();
    }
}

bool DesktopHaptics::EnsureController() {
    if (!options_.useControllers)
        return false;
    // One attempt per object: a failed start is not repeated on later presets.
    if (!subsystemTried_) {
        subsystemTried_ = true;
        // Already started elsewhere, so `subsystemOurs_` stays false and the destructor leaves it
        // running.
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
            subsystemReady_ = true;
        } else if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            subsystemReady_ = subsystemOurs_ = true;
        } else {
            Log::Debug("haptics: SDL game controllers unavailable ({}); presets are only logged",
                       SDL_GetError());
        }
    }
    if (!subsystemReady_)
        return false;
    if (controller_ && SDL_GameControllerGetAttached(controller_))
        return true;
    // Drops the handle of an unplugged controller before looking for another.
    CloseController();
    // Without a window nobody pumps SDL's events, so refresh the device list here.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) {
            const char* name = SDL_GameControllerName(controller_);
            controllerName_ = name ? name : "game controller";
            Log::Debug("haptics: using '{}' for rumble", controllerName_);
            return true;
        }
    }
    return false;
}

void DesktopHaptics::Perform(HapticPreset preset) {
    const RumbleShape& shape = options_.shapes[size_t(preset)];
    if (EnsureController() &&
        SDL_GameControllerRumble(controller_, MotorLevel(shape.lowMotor), MotorLevel(shape.highMotor),
                                 shape.milliseconds) == 0) {
        ++rumbles_;
        Log::Debug("haptics: {} on '{}'", HapticPresetName(preset), controllerName_);
        return;
    }
    ++unfelt_;
    Log::Debug("haptics: {} (no game controller that can rumble)", HapticPresetName(preset));
}

}  // namespace ty

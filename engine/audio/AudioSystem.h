// AudioSystem: the engine's sound output — the device, the channels lent to sources, the master volume.
//
// Install it with engine.AddSystem<ty::AudioSystem>(AudioOptions{...}). It opens SDL2_mixer (falling back to
// SDL's dummy driver without a sound card); with `silent` set, or when no device opens, it uses the silent
// device, which keeps the same channel timing. Headless runs and tests set `silent`. Every frame it applies
// source volume × master volume to the busy channels. `Audio` is the static front for the master volume.
// Depends on engine/core, SDL2 and SDL2_mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace ty {

class AudioSource;

struct AudioOptions {
    bool silent = false;  // never open a sound device
    int channels = 32;    // sounds that can play at once
    int frequency = 44100;
};

class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(AudioOptions options = {});
    ~AudioSystem() override;
    // The current engine's audio system, or nullptr.
    static AudioSystem* Current();

    float MasterVolume() const { return masterVolume_; }
    // 0..1; other values are limited with a warning.
    void SetMasterVolume(float volume);

    AudioDevice& Device() { return *device_; }
    bool IsSilent() const { return device_->IsSilent(); }
    std::string DeviceName() const { return device_->Name(); }
    int BusyChannels() const;

    // Used by AudioSource: lends a channel (or -1) for one play; `serial` identifies the play.
    int StartVoice(AudioSource& source, uint64_t& serial);
    void StopVoice(int channel, uint64_t serial);
    void Prepare(const AudioSource& source);

    void Frame(float deltaSeconds) override;
    void AppPause(bool paused) override;

  private:
    struct Voice {
        Ref<AudioSource> source;
        uint64_t serial = 0;
        float appliedVolume = -1.0f;
    };
    void Release(Voice& voice, int channel);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    float masterVolume_ = 1.0f;
    uint64_t nextSerial_ = 1;
};

class Audio {
  public:
    // The listener's volume for every sound, 0..1. Needs an installed AudioSystem.
    static void SetMasterVolume(float volume);
    static float MasterVolume();
};

}  // namespace ty

// MixerAudioDevice: plays clips on SDL2_mixer channels.
//
// Open() starts SDL's audio subsystem and the mixer; when no sound card answers it retries once on SDL's
// "dummy" driver (which plays into nothing but keeps real timing). SDL2_mixer has no per-channel pitch, so
// each (clip, pitch) pair is resampled once into the device's format and kept; Prepare does it ahead of
// time. Depends on SDL2 and SDL2_mixer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace ty {

class MixerAudioDevice final : public AudioDevice {
  public:
    MixerAudioDevice() = default;
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // False when no device opened, even on the dummy driver; the reason is logged.
    bool Open(int frequency, int channels);

    std::string Name() const override { return "SDL2_mixer (" + driver_ + ")"; }
    bool IsSilent() const override { return false; }
    int ChannelCount() const override { return channelCount_; }
    void Prepare(const AudioClip& clip, float pitch) override;
    int Play(const AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    void Pause(bool paused) override;

  private:
    struct Prepared {
        uint32_t clipId = 0;
        int pitchKey = 0;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    bool OpenMixer(int frequency);
    Prepared* Find(const AudioClip& clip, float pitch);

    std::vector<std::unique_ptr<Prepared>> prepared_;
    std::string driver_;
    int channelCount_ = 0;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int outputChannels_ = 0;
    bool subsystemUp_ = false;
    bool mixerUp_ = false;
};

}  // namespace ty

// SilentAudioDevice: an audio device with no output. Channels are busy for exactly as long as the
// SDL2_mixer device would play, measured on the engine's real clock, so headless runs and tests behave as
// a run with a sound card does. It also counts what was played, for tests.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace ty {

class SilentAudioDevice final : public AudioDevice {
  public:
    explicit SilentAudioDevice(int channels);

    std::string Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    int ChannelCount() const override { return int(channels_.size()); }
    int Play(const AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;

    bool IsBusy(int channel) const;
    float Volume(int channel) const;
    uint64_t PlayCount() const { return playCount_; }

  private:
    struct Channel {
        double endsAt = 0.0;  // real seconds
        float volume = 0.0f;
        bool busy = false;
        bool loop = false;
    };
    std::vector<Channel> channels_;
    uint64_t playCount_ = 0;
};

}  // namespace ty

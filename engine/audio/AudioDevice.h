// AudioDevice: where sources' sounds go — SDL2_mixer channels, or a silent device that only keeps time.
//
// Both devices hand out channels the same way and hold a channel busy for the clip's length ÷ pitch, so the
// game cannot tell them apart. Volume is 0..1 (source volume × master volume, applied by the AudioSystem).
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace ty {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    virtual bool IsSilent() const = 0;
    virtual int ChannelCount() const = 0;
    // Makes whatever the device needs to play the clip at this pitch, so Play itself does not allocate.
    virtual void Prepare(const AudioClip& /*clip*/, float /*pitch*/) {}
    // Starts the clip on a free channel; returns the channel, or -1 when every channel is busy.
    virtual int Play(const AudioClip& clip, float pitch, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual void Pause(bool /*paused*/) {}
};

}  // namespace ty

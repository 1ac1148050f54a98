/*
 * Playback here is bookkeeping: Play stamps the first free channel with an end time, and IsBusy
 * compares that time with the clock. Nothing clears the busy flag when a clip runs out, so only
 * IsBusy tells whether a channel is really free.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/core/Time.h"

namespace ty {

SilentAudioDevice::SilentAudioDevice(int channels) : channels_(size_t(channels > 0 ? channels : 1)) {}

bool SilentAudioDevice::IsBusy(int channel) const {
    if (channel < 0 || channel >= int(channels_.size()))
        return false;
    const Channel& c = channels_[size_t(channel)];
    return c.busy && (c.loop || Time::RealNowPrecise() < c.endsAt);
}

float SilentAudioDevice::Volume(int channel) const {
    return channel >= 0 && channel < int(channels_.size()) ? channels_[size_t(channel)].volume : 0.0f;
}

int SilentAudioDevice::Play(const AudioClip& clip, float pitch, float volume, bool loop) {
    for (int i = 0; i < int(channels_.size()); ++i) {
        if (IsBusy(i))
            continue;
        // Pitch scales the duration: a clip of 3 seconds at pitch 1.5 ends 2 seconds from now.
        channels_[size_t(i)] = Channel{Time::RealNowPrecise() + clip.Length() / pitch, volume, true, loop};
        ++playCount_;
        return i;
    }
    return -1;
}

void SilentAudioDevice::Stop(int channel) {
    if (channel >= 0 && channel < int(channels_.size()))
        channels_[size_t(channel)].busy = false;
}

void SilentAudioDevice::SetVolume(int channel, float volume) {
    if (channel >= 0 && channel < int(channels_.size()))
        channels_[size_t(channel)].volume = volume;
}

}  // namespace ty

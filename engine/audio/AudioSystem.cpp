/*
 * Lends device channels to sources and keeps their volumes current. voices_ has one entry per
 * channel, and serial 0 marks an entry as free: StartVoice fills the entry of the channel the
 * device chose, and StopVoice or Frame clears it. Each play that gets a channel gets a new serial,
 * which the source hands back when it stops.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace ty {

AudioSystem::AudioSystem(AudioOptions options) {
    if (!options.silent) {
        auto mixer = std::make_unique<MixerAudioDevice>();
        if (mixer->Open(options.frequency, options.channels))
            device_ = std::move(mixer);
    }
    // Reached with no device both when silence was asked for and when the mixer failed to open.
    if (!device_)
        device_ = std::make_unique<SilentAudioDevice>(options.channels);
    // Sized only after the device is chosen, since the device decides how many channels it really
    // has.
    voices_.resize(size_t(device_->ChannelCount()));
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("audio: master volume {} is not a number; keeping {}", volume, masterVolume_);
        return;
    }
    if (volume < 0.0f || volume > 1.0f) {
        Log::Warning("audio: master volume {} is outside 0..1; limited to the range", volume);
        volume = volume < 0.0f ? 0.0f : 1.0f;
    }
    masterVolume_ = volume;
}

int AudioSystem::BusyChannels() const {
    int n = 0;
    for (const Voice& v : voices_)
        n += v.serial != 0;
    return n;
}

int AudioSystem::StartVoice(AudioSource& source, uint64_t& serial) {
    // Cleared first, so a play that gets no channel leaves 0 behind, which StopVoice ignores.
    serial = 0;
    const float volume = source.Volume() * masterVolume_;
    const int channel = device_->Play(*source.Clip(), source.Pitch(), volume, source.loop);
    if (channel < 0 || channel >= int(voices_.size())) {
        Log::Debug("audio: all {} channels are busy; '{}' on '{}' is not heard this time", voices_.size(),
                   source.Clip()->Name(), source.GetObject().Name());
        return -1;
    }
    serial = nextSerial_++;
    // Records the volume the device was just given, so Frame does not send it again.
    voices_[size_t(channel)] = Voice{&source, serial, volume};
    return channel;
}

void AudioSystem::StopVoice(int channel, uint64_t serial) {
    if (channel < 0 || channel >= int(voices_.size()))
        return;
    Voice& v = voices_[size_t(channel)];
    // A newer play may own the channel by now; only the play that started it stops it.
    if (v.serial != serial || serial == 0)
        return;
    device_->Stop(channel);
    v = Voice{};
}

void AudioSystem::Prepare(const AudioSource& source) {
    if (source.Clip())
        device_->Prepare(*source.Clip(), source.Pitch());
}

// Frees the entries of plays that have ended, judged by the source's clock and not the device's,
// then passes on volume changes. A source at 0.5 under a master of 0.5 is sent 0.25 once, and
// nothing more until the product changes.
void AudioSystem::Frame(float) {
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.serial == 0)
            continue;
        AudioSource* source = v.source.Get();
        if (!source || !source->IsPlaying()) {
            // A finished one-shot has already left the device; a vanished looping source must be silenced.
            if (!source)
                device_->Stop(int(i));
            v = Voice{};
            continue;
        }
        const float volume = source->Volume() * masterVolume_;
        if (volume != v.appliedVolume) {
            device_->SetVolume(int(i), volume);
            v.appliedVolume = volume;
        }
    }
}

void AudioSystem::AppPause(bool paused) {
    device_->Pause(paused);
}

void Audio::SetMasterVolume(float volume) {
    if (AudioSystem* system = AudioSystem::Current()) {
        system->SetMasterVolume(volume);
        return;
    }
    Log::Warning(
        "audio: master volume {} set with no AudioSystem installed; ignored (add one with "
        "engine.AddSystem<ty::AudioSystem>())",
        volume);
}

float Audio::MasterVolume() {
    AudioSystem* system = AudioSystem::Current();
    return system ? system->MasterVolume() : 1.0f;
}

}  // namespace ty

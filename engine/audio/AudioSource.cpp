/*
 * Runs one play at a time by the source's own clock and borrows a device channel for the sound.
 * Play stamps the real time and the length at the current pitch, then asks the AudioSystem for a
 * channel; IsPlaying reads only those stamps, so a source that got no channel still counts as
 * playing. Setting the clip or pitch prepares the device ahead of Play.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace ty {

// The play state is left at its defaults, so a copy holds no channel and cannot stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      loop(other.loop),
      playWhenEnabled(other.playWhenEnabled),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

void AudioSource::SetClip(ClipRef clip) {
    Stop();
    clip_ = std::move(clip);
    PrepareOnDevice();
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource on '{}': volume {} is not a number; keeping {}", GetObject().Name(), volume,
                     volume_);
        return;
    }
    if (volume < 0.0f || volume > 1.0f) {
        Log::Warning("AudioSource on '{}': volume {} is outside 0..1; limited to the range",
                     GetObject().Name(), volume);
        volume = volume < 0.0f ? 0.0f : 1.0f;
    }
    volume_ = volume;
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch < kMinPitch || pitch > kMaxPitch) {
        // NaN or infinity keeps the present pitch, while 9 becomes 4 and 0.01 becomes 0.05. The
        // pitch therefore stays above zero, which PlayLength divides by.
        const float limited = !std::isfinite(pitch) ? pitch_ : (pitch < kMinPitch ? kMinPitch : kMaxPitch);
        Log::Warning("AudioSource on '{}': pitch {} is outside {}..{}; using {}", GetObject().Name(), pitch,
                     kMinPitch, kMaxPitch, limited);
        pitch = limited;
    }
    pitch_ = pitch;
    PrepareOnDevice();
}

double AudioSource::PlayLength() const {
    return clip_ ? clip_->Length() / double(pitch_) : 0.0;
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource on '{}' has no clip to play; give it one with SetClip", GetObject().Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}' cannot play while it or its object is off; enable it first",
                     GetObject().Name());
        return;
    }
    Stop();
    playing_ = true;
    // Loop and length are frozen for this play, so later changes to either wait for the next Play.
    playingLoop_ = loop;
    startedAt_ = Time::RealNowPrecise();
    playLength_ = PlayLength();
    if (AudioSystem* system = AudioSystem::Current())
        channel_ = system->StartVoice(*this, voiceSerial_);
}

void AudioSource::Stop() {
    if (!playing_)
        return;
    playing_ = false;
    // The channel may have been lent to another play since; the serial lets StopVoice tell.
    if (channel_ >= 0) {
        if (AudioSystem* system = AudioSystem::Current())
            system->StopVoice(channel_, voiceSerial_);
    }
    channel_ = -1;
}

bool AudioSource::IsPlaying() const {
    return playing_ && (playingLoop_ || Time::RealNowPrecise() - startedAt_ < playLength_);
}

void AudioSource::PrepareOnDevice() const {
    if (!clip_ || !HasWoken())
        return;
    if (AudioSystem* system = AudioSystem::Current())
        system->Prepare(*this);
}

void AudioSource::OnEnabled() {
    PrepareOnDevice();
    if (playWhenEnabled)
        Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

}  // namespace ty

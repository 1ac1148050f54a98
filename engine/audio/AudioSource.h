// AudioSource: a component that plays one clip — volume, pitch, loop, play, stop, is playing.
//
// IsPlaying() follows the clip: true from Play for clip length ÷ pitch seconds of real time (forever while
// looping) until Stop, a disable or the object's destruction. This timing is the source's own, so it is the
// same with SDL2_mixer, with the silent device, and with no AudioSystem installed at all (then nothing is
// heard). A pitch change takes effect at the next Play. Clone copies the configuration, not the playing.
// Depends on engine/core and the AudioSystem.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace ty {

class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    bool loop = false;
    bool playWhenEnabled = false;

    const ClipRef& Clip() const { return clip_; }
    void SetClip(ClipRef clip);
    float Volume() const { return volume_; }
    // 0..1; other values are limited with a warning.
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    // Speed and pitch factor, kMinPitch..kMaxPitch; other values are limited with a warning.
    void SetPitch(float pitch);

    // Starts the clip from its beginning (restarts it when it is already playing).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Real seconds one play lasts at the current pitch.
    double PlayLength() const;

    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void PrepareOnDevice() const;

    ClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool playingLoop_ = false;
    double startedAt_ = 0.0;
    double playLength_ = 0.0;
    int channel_ = -1;
    uint64_t voiceSerial_ = 0;
};

}  // namespace ty

/*
 * Plays clips through SDL2_mixer from copies resampled in advance. Open starts SDL audio and reads
 * back the format the device really uses; Prepare converts a clip to that format at one pitch and
 * keeps the result in prepared_, keyed by clip id and rounded pitch. Play looks the copy up,
 * making it if needed, and starts it on the first idle channel. The copies stay until the device
 * is destroyed, so each new pitch of a clip costs memory.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace ty {

namespace {
// Pitches closer than this share one resampled copy.
constexpr float kPitchSteps = 1000.0f;

// Rounds to thousandths: 1.0004 and 1.0 both give 1000, while 1.25 gives 1250.
int PitchKey(float pitch) {
    return int(std::lround(pitch * kPitchSteps));
}
}  // namespace

MixerAudioDevice::~MixerAudioDevice() {
    if (mixerUp_) {
        // Channels must be halted before their chunks are freed, and the chunks freed before the
        // mixer closes. The sample bytes belong to Prepared and go with prepared_ afterwards.
        Mix_HaltChannel(-1);
        for (auto& p : prepared_)
            Mix_FreeChunk(p->chunk);
        Mix_CloseAudio();
    }
    if (subsystemUp_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioDevice::OpenMixer(int frequency) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Debug("audio: SDL audio did not start: {}", SDL_GetError());
        return false;
    }
    subsystemUp_ = true;
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Debug("audio: the mixer did not open on driver '{}': {}",
                   SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none", Mix_GetError());
        // Shuts the subsystem down again, so that a second attempt picks its driver afresh and
        // sees the hint Open sets.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
        return false;
    }
    mixerUp_ = true;
    return true;
}

bool MixerAudioDevice::Open(int frequency, int channels) {
    // Without a sound card the default driver fails and SDL does not fall back by itself.
    if (!OpenMixer(frequency)) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer(frequency)) {
            Log::Warning("audio: no audio device opened, not even SDL's dummy driver ({}); sounds are silent",
                         Mix_GetError());
            return false;
        }
    }
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "unknown";
    // The device may have opened with other values than those asked for; Prepare converts to the
    // ones read here.
    Mix_QuerySpec(&frequency_, &format_, &outputChannels_);
    channelCount_ = Mix_AllocateChannels(std::max(channels, 1));
    Log::Info("audio: SDL2_mixer on driver '{}', {} Hz, {} output channels, {} mixing channels", driver_,
              frequency_, outputChannels_, channelCount_);
    return true;
}

MixerAudioDevice::Prepared* MixerAudioDevice::Find(const AudioClip& clip, float pitch) {
    const int key = PitchKey(pitch);
    for (auto& p : prepared_) {
        if (p->clipId == clip.Id() && p->pitchKey == key)
            return p.get();
    }
    return nullptr;
}

void MixerAudioDevice::Prepare(const AudioClip& clip, float pitch) {
    if (!mixerUp_ || Find(clip, pitch) || clip.Samples().empty())
        return;
    // Resample to the device rate at this pitch (linear interpolation), as 16-bit mono ...
    const std::vector<float>& in = clip.Samples();
    // Clip samples passed per output sample: a 44100 Hz clip at pitch 2 on a 48000 Hz device steps
    // by 1.8375, so 1000 samples become 545.
    const double step = double(pitch) * double(clip.SampleRate()) / double(frequency_);
    const size_t outCount = size_t(std::ceil(double(in.size()) / step));
    std::vector<int16_t> mono(outCount);
    for (size_t i = 0; i < outCount; ++i) {
        const double at = double(i) * step;
        const size_t k = size_t(at);
        const float frac = float(at - double(k));
        const float a = in[std::min(k, in.size() - 1)];
        // Past the last sample the neighbour is the last sample itself, so the end is held and not
        // read out of bounds.
        const float b = in[std::min(k + 1, in.size() - 1)];
        const float v = std::clamp(a + (b - a) * frac, -1.0f, 1.0f);
        mono[i] = int16_t(std::lround(v * 32767.0f));
    }
    // ... then into whatever format and channel layout the device opened with.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, frequency_, format_, uint8_t(outputChannels_), frequency_) <
        0) {
        Log::Warning("audio: clip '{}' cannot be converted for the device ({}); it stays silent", clip.Name(),
                     SDL_GetError());
        return;
    }
    auto p = std::make_unique<Prepared>();
    p->clipId = clip.Id();
    p->pitchKey = PitchKey(pitch);
    const int bytes = int(mono.size() * sizeof(int16_t));
    // SDL converts in place, and the data can grow on the way, so the buffer is made len_mult
    // times larger than the input.
    p->bytes.resize(size_t(bytes) * size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(p->bytes.data(), mono.data(), size_t(bytes));
    int length = bytes;
    if (cvt.needed) {
        cvt.buf = p->bytes.data();
        cvt.len = bytes;
        SDL_ConvertAudio(&cvt);
        length = cvt.len_cvt;
    }
    // The chunk points into p->bytes without copying it, so that buffer must not be resized from
    // here on. Prepared sits behind a unique_ptr, so growth of prepared_ does not move it.
    p->chunk = Mix_QuickLoad_RAW(p->bytes.data(), uint32_t(length));
    if (!p->chunk) {
        Log::Warning("audio: clip '{}' was not accepted by the mixer ({}); it stays silent", clip.Name(),
                     Mix_GetError());
        return;
    }
    prepared_.push_back(std::move(p));
}

int MixerAudioDevice::Play(const AudioClip& clip, float pitch, float volume, bool loop) {
    if (!mixerUp_)
        return -1;
    Prepare(clip, pitch);
    Prepared* p = Find(clip, pitch);
    // No copy exists when the clip is empty or its conversion failed; the caller then sees the
    // same -1 as for busy channels.
    if (!p)
        return -1;
    for (int channel = 0; channel < channelCount_; ++channel) {
        if (Mix_Playing(channel))
            continue;
        // The volume goes on before the sound starts, so the first samples are not at the old level.
        SetVolume(channel, volume);
        return Mix_PlayChannel(channel, p->chunk, loop ? -1 : 0);
    }
    return -1;
}

void MixerAudioDevice::Stop(int channel) {
    if (mixerUp_ && channel >= 0 && channel < channelCount_)
        Mix_HaltChannel(channel);
}

void MixerAudioDevice::SetVolume(int channel, float volume) {
    // Maps 0..1 to the mixer's whole steps up to 128, so 0.5 becomes 64.
    if (mixerUp_ && channel >= 0 && channel < channelCount_)
        Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioDevice::Pause(bool paused) {
    if (!mixerUp_)
        return;
    // Channel -1 addresses all channels at once.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace ty

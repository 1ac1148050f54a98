/*
 * Renders layered waves into one buffer and scales the sum to a fixed peak. Make sizes the buffer
 * from the layer that ends last, then AddLayer adds each layer in turn, running every sample
 * through oscillator, low-pass and envelope. All layers of a clip draw from one NoiseSource, so
 * the order of noise layers affects the samples as well as the seed. Because of the final scaling,
 * gains matter only relative to each other.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Log.h"

namespace ty {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeak = 0.9f;

// A small seeded generator of its own, so clips never draw from the game's random source.
class NoiseSource {
  public:
    // A state of zero would stay zero through the shifts and xors below, so seed 0 is replaced.
    explicit NoiseSource(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Keeps the top 53 bits, which a double holds exactly, scales them to 0..1 and stretches
        // that to -1..1.
        return float(double(state_ >> 11) * (1.0 / 9007199254740992.0)) * 2.0f - 1.0f;
    }

  private:
    uint64_t state_;
};

// Expects phase as a fraction of a cycle, from 0 up to 1. The triangle, for example, gives -1 at
// phase 0, 0 at 0.25, 1 at 0.5 and 0 again at 0.75. Noise ignores the phase and takes a new value
// per sample.
float Oscillate(Wave wave, float phase, NoiseSource& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Wave::Saw:
            return 2.0f * phase - 1.0f;
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0f;
}

// Rises linearly, then falls exponentially towards sustain: with attack 0.002, decay 0.05 and
// sustain 0, the level at 0.052 s is about 0.37. With no decay it stays at full.
float EnvelopeAt(const Envelope& e, float t, float length) {
    float level = 1.0f;
    if (e.attack > 0.0f && t < e.attack) {
        level = t / e.attack;
    } else if (e.decay > 0.0f) {
        const float since = t - std::max(e.attack, 0.0f);
        level = e.sustain + (1.0f - e.sustain) * std::exp(-since / e.decay);
    }
    const float untilEnd = length - t;
    // The release multiplies whatever level was reached, so it also fades an attack or decay that
    // is still running. With release 0.03, a point 0.015 s before the end is halved.
    if (e.release > 0.0f && untilEnd < e.release)
        level *= std::max(untilEnd, 0.0f) / e.release;
    return level;
}

// Adds to what is already in out, which must reach the layer's end; Make sizes it and clamps start
// and length to zero or more beforehand.
void AddLayer(std::vector<float>& out, const SynthLayer& layer, int sampleRate, NoiseSource& noise) {
    const int first = int(std::lround(layer.start * sampleRate));
    const int count = int(std::lround(layer.length * sampleRate));
    // Without two positive pitches there is no ratio to glide by, so the pitch stays at startHz.
    const float ratio = layer.startHz > 0.0f && layer.endHz > 0.0f ? layer.endHz / layer.startHz : 1.0f;
    // The share of the gap to the raw wave closed per sample: 900 Hz at 44100 samples per second
    // gives about 0.12. A value of 1 passes the wave unchanged.
    const float lowPass =
        layer.lowPassHz > 0.0f ? 1.0f - std::exp(-kTwoPi * layer.lowPassHz / float(sampleRate)) : 1.0f;
    float phase = 0.0f;
    float filtered = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / float(sampleRate);
        // Dividing by count - 1 lets the last sample land exactly on endHz; a single sample would
        // divide by zero.
        const float progress = count > 1 ? float(i) / float(count - 1) : 0.0f;
        // Equal times give equal ratios, so halfway from 140 to 45 Hz is about 79 Hz, not 92.5.
        float hz = layer.startHz * std::pow(ratio, progress);
        if (layer.vibratoDepth > 0.0f) {
            const float fade = layer.vibratoDecay > 0.0f ? std::exp(-t / layer.vibratoDecay) : 1.0f;
            hz *= 1.0f + layer.vibratoDepth * fade * std::sin(kTwoPi * layer.vibratoHz * t);
        }
        const float raw = Oscillate(layer.wave, phase, noise);
        // The phase is summed step by step, not computed from t, so a changing pitch bends the
        // wave without jumps.
        phase += hz / float(sampleRate);
        phase -= std::floor(phase);
        filtered += (raw - filtered) * lowPass;
        out[size_t(first + i)] += filtered * layer.gain * EnvelopeAt(layer.envelope, t, layer.length);
    }
}

}  // namespace

ClipRef ClipSynth::Make(std::string name, std::span<const SynthLayer> layers, uint64_t seed, int sampleRate) {
    if (sampleRate <= 0) {
        Log::Warning("ClipSynth: clip '{}' asked for {} samples per second; using {}", name, sampleRate,
                     kSampleRate);
        sampleRate = kSampleRate;
    }
    float seconds = 0.0f;
    for (const SynthLayer& l : layers)
        seconds = std::max(seconds, std::max(l.start, 0.0f) + std::max(l.length, 0.0f));
    // Start and length are rounded separately in AddLayer: 10.5 and 10.5 samples become 11 + 11 =
    // 22, while their sum rounds to 21. The extra sample keeps that last write inside the buffer.
    std::vector<float> samples(size_t(std::lround(seconds * sampleRate)) + 1, 0.0f);
    NoiseSource noise(seed);
    // Taken by value, so the limits below do not change the caller's layers.
    for (SynthLayer l : layers) {
        l.start = std::max(l.start, 0.0f);
        l.length = std::max(l.length, 0.0f);
        AddLayer(samples, l, sampleRate, noise);
    }
    samples.pop_back();  // the guard sample for rounding of layer ends
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    // A clip of pure silence has no peak to divide by and stays as it is. A peak of 1.5 scales
    // everything by 0.6.
    if (peak > 0.0f) {
        for (float& s : samples)
            s *= kPeak / peak;
    }
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

namespace GameSounds {

// The noise stops after 0.06 s, a third of the way in, and leaves the sine to finish alone.
ClipRef HitThud() {
    // A low sine knocked down in pitch, with a dull burst of noise for the impact.
    const SynthLayer layers[] = {
        {.wave = Wave::Sine,
         .startHz = 140.0f,
         .endHz = 45.0f,
         .length = 0.18f,
         .envelope = {.attack = 0.002f, .decay = 0.05f, .release = 0.03f}},
        {.wave = Wave::Noise,
         .gain = 0.6f,
         .length = 0.06f,
         .lowPassHz = 900.0f,
         .envelope = {.attack = 0.001f, .decay = 0.015f, .release = 0.01f}},
    };
    return ClipSynth::Make("hit thud", layers, 11);
}

// Both layers sustain above zero, so the sound holds until the release fades its last 0.08 s.
ClipRef SawWhirr() {
    // A buzzing saw wave that wobbles fast, over a band of filtered hiss.
    const SynthLayer layers[] = {
        {.wave = Wave::Saw,
         .startHz = 260.0f,
         .endHz = 200.0f,
         .gain = 0.6f,
         .length = 0.4f,
         .vibratoHz = 35.0f,
         .vibratoDepth = 0.04f,
         .lowPassHz = 2500.0f,
         .envelope = {.attack = 0.02f, .decay = 0.3f, .sustain = 0.5f, .release = 0.08f}},
        {.wave = Wave::Noise,
         .gain = 0.3f,
         .length = 0.4f,
         .lowPassHz = 4000.0f,
         .envelope = {.attack = 0.01f, .decay = 0.2f, .sustain = 0.3f, .release = 0.08f}},
    };
    return ClipSynth::Make("saw whirr", layers, 23);
}

// The wobble starts at a quarter of the pitch either way and has shrunk to under 3% by the end at
// 0.45 s.
ClipRef SpringBoing() {
    // A rising tone with a wide vibrato that dies away: the coil's wobble.
    const SynthLayer layers[] = {
        {.wave = Wave::Triangle,
         .startHz = 160.0f,
         .endHz = 340.0f,
         .length = 0.45f,
         .vibratoHz = 14.0f,
         .vibratoDepth = 0.25f,
         .vibratoDecay = 0.2f,
         .envelope = {.attack = 0.005f, .decay = 0.25f, .sustain = 0.1f, .release = 0.06f}},
    };
    return ClipSynth::Make("spring boing", layers, 37);
}

// The upper partial is 1.5 times the lower, and its shorter decay leaves the lower one to ring on.
ClipRef CoinTing() {
    // Two bright partials with a quick ring-out.
    const SynthLayer layers[] = {
        {.wave = Wave::Sine,
         .startHz = 1760.0f,
         .endHz = 1760.0f,
         .length = 0.25f,
         .envelope = {.attack = 0.002f, .decay = 0.07f, .release = 0.03f}},
        {.wave = Wave::Sine,
         .startHz = 2640.0f,
         .endHz = 2640.0f,
         .gain = 0.5f,
         .length = 0.2f,
         .envelope = {.attack = 0.002f, .decay = 0.04f, .release = 0.03f}},
    };
    return ClipSynth::Make("coin ting", layers, 41);
}

// The square wave drops an octave in 0.03 s, and the noise covers only the first half.
ClipRef Click() {
    const SynthLayer layers[] = {
        {.wave = Wave::Square,
         .startHz = 1800.0f,
         .endHz = 900.0f,
         .gain = 0.5f,
         .length = 0.03f,
         .envelope = {.attack = 0.0005f, .decay = 0.006f, .release = 0.005f}},
        {.wave = Wave::Noise,
         .gain = 0.4f,
         .length = 0.015f,
         .envelope = {.attack = 0.0005f, .decay = 0.004f, .release = 0.004f}},
    };
    return ClipSynth::Make("click", layers, 53);
}

// The upper partial sits at about 2.67 times the fundamental and ends at 0.4 s, while the
// fundamental rings on to 0.7 s.
ClipRef Ding() {
    // A bell: a fundamental with an inharmonic partial and a long decay.
    const SynthLayer layers[] = {
        {.wave = Wave::Sine,
         .startHz = 1320.0f,
         .endHz = 1320.0f,
         .length = 0.7f,
         .envelope = {.attack = 0.003f, .decay = 0.22f, .release = 0.1f}},
        {.wave = Wave::Sine,
         .startHz = 3520.0f,
         .endHz = 3520.0f,
         .gain = 0.35f,
         .length = 0.4f,
         .envelope = {.attack = 0.003f, .decay = 0.08f, .release = 0.06f}},
    };
    return ClipSynth::Make("ding", layers, 59);
}

}  // namespace GameSounds

}  // namespace ty

// ClipSynth: builds AudioClips from layered oscillators and noise with envelopes, so the game needs no
// sound files.
//
// A clip is a sum of layers; each layer is a wave (sine, square, triangle, saw or noise) whose pitch glides
// from startHz to endHz, optionally wobbles (vibrato), passes a one-pole low-pass, and is shaped by an
// attack / decay / sustain / release envelope. The sum is normalised to a peak of 0.9. Noise is seeded, so
// a clip is the same every run. GameSounds holds the game's own short sounds. No dependencies.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace ty {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full
    float decay = 0.1f;     // time constant of the fall from full towards sustain
    float sustain = 0.0f;   // level held after the decay (0..1)
    float release = 0.02f;  // seconds of linear fade at the end of the layer
};

struct SynthLayer {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;  // the pitch glides exponentially from start to end over the layer
    float gain = 1.0f;
    float start = 0.0f;   // seconds into the clip
    float length = 0.1f;  // seconds
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the pitch
    float vibratoDecay = 0.0f;  // time constant of the vibrato's fade; 0 keeps it
    float lowPassHz = 0.0f;     // 0: no filter
    Envelope envelope;
};

class ClipSynth {
  public:
    static constexpr int kSampleRate = 44100;
    // The clip lasts until the end of its longest layer.
    static ClipRef Make(std::string name, std::span<const SynthLayer> layers, uint64_t seed = 1,
                        int sampleRate = kSampleRate);
};

// The game's sounds, each made fresh on call (make them once at start and share the ClipRef).
namespace GameSounds {
ClipRef HitThud();
ClipRef SawWhirr();
ClipRef SpringBoing();
ClipRef CoinTing();
ClipRef Click();
ClipRef Ding();
}  // namespace GameSounds

}  // namespace ty

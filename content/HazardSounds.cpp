/*
 * Describes each hazard sound as a short list of layers (a wave or noise, its pitch glide,
 * loudness, timing, filter and envelope) and has ClipSynth::Make turn the list into a clip.
 * Nothing is kept between calls: each call makes its clip anew. Fields left out of a layer take
 * SynthLayer's own defaults. The fields that are given must stay in the order the struct declares
 * them, as C++ demands of designated initializers.
 */
#include "content/HazardSounds.h"

#include "engine/audio/ClipSynth.h"

namespace content::HazardSounds {

using ty::ClipSynth;
using ty::SynthLayer;
using ty::Wave;

// 1370 Hz is about 2.6 times 520 Hz, not a whole multiple, so the two tones do not blend into one
// note and ring like struck metal. The falling low sine adds weight, and the very short noise
// marks the moment of impact.
ty::ClipRef PressClank() {
    const SynthLayer layers[] = {
        {.wave = Wave::Square,
         .startHz = 520.0f,
         .endHz = 470.0f,
         .gain = 0.5f,
         .length = 0.3f,
         .lowPassHz = 3000.0f,
         .envelope = {.attack = 0.001f, .decay = 0.06f, .release = 0.05f}},
        {.wave = Wave::Sine,
         .startHz = 1370.0f,
         .endHz = 1350.0f,
         .gain = 0.4f,
         .length = 0.35f,
         .envelope = {.attack = 0.001f, .decay = 0.09f, .release = 0.06f}},
        {.wave = Wave::Sine,
         .startHz = 110.0f,
         .endHz = 60.0f,
         .gain = 0.7f,
         .length = 0.15f,
         .envelope = {.attack = 0.001f, .decay = 0.04f, .release = 0.03f}},
        {.wave = Wave::Noise,
         .gain = 0.5f,
         .length = 0.05f,
         .lowPassHz = 5000.0f,
         .envelope = {.attack = 0.0005f, .decay = 0.012f, .release = 0.01f}},
    };
    return ClipSynth::Make("press clank", layers, 67);
}

// The low sine begins at once and both noises at 0.02, so the thud leads the hiss. By start plus
// length the dull noise ends at 0.32 and the bright one at 0.42, which leaves the bright hiss as
// the tail.
ty::ClipRef PistonHiss() {
    const SynthLayer layers[] = {
        {.wave = Wave::Sine,
         .startHz = 90.0f,
         .endHz = 55.0f,
         .gain = 0.6f,
         .length = 0.1f,
         .envelope = {.attack = 0.002f, .decay = 0.03f, .release = 0.02f}},
        {.wave = Wave::Noise,
         .gain = 0.8f,
         .start = 0.02f,
         .length = 0.4f,
         .lowPassHz = 7000.0f,
         .envelope = {.attack = 0.02f, .decay = 0.15f, .sustain = 0.2f, .release = 0.12f}},
        {.wave = Wave::Noise,
         .gain = 0.4f,
         .start = 0.02f,
         .length = 0.3f,
         .lowPassHz = 1800.0f,
         .envelope = {.attack = 0.01f, .decay = 0.1f, .release = 0.08f}},
    };
    return ClipSynth::Make("piston hiss", layers, 71);
}

// A square wave holds only odd harmonics, so at 60 Hz the 400 Hz filter mainly leaves 60, 180 and
// 300 Hz: a dull buzz under the noise, without the wave's usual rasp.
ty::ClipRef ToasterSizzle() {
    const SynthLayer layers[] = {
        {.wave = Wave::Noise,
         .gain = 0.7f,
         .length = 0.35f,
         .lowPassHz = 3500.0f,
         .envelope = {.attack = 0.01f, .decay = 0.12f, .sustain = 0.25f, .release = 0.1f}},
        {.wave = Wave::Square,
         .startHz = 60.0f,
         .endHz = 45.0f,
         .gain = 0.25f,
         .length = 0.3f,
         .lowPassHz = 400.0f,
         .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.2f, .release = 0.08f}},
    };
    return ClipSynth::Make("toaster sizzle", layers, 73);
}

// A vibrato of 55 Hz is too fast to hear as a wobble and turns the saw tone rough. The noise lasts
// only 0.08 against the tone's 0.3, so it colours just the onset.
ty::ClipRef ShockZap() {
    const SynthLayer layers[] = {
        {.wave = Wave::Saw,
         .startHz = 180.0f,
         .endHz = 120.0f,
         .gain = 0.5f,
         .length = 0.3f,
         .vibratoHz = 55.0f,
         .vibratoDepth = 0.3f,
         .lowPassHz = 4000.0f,
         .envelope = {.attack = 0.002f, .decay = 0.08f, .sustain = 0.3f, .release = 0.06f}},
        {.wave = Wave::Noise,
         .gain = 0.7f,
         .length = 0.08f,
         .lowPassHz = 9000.0f,
         .envelope = {.attack = 0.0005f, .decay = 0.02f, .release = 0.02f}},
    };
    return ClipSynth::Make("shock zap", layers, 79);
}

// The slow attacks, 0.08 and 0.05, make the sound swell instead of strike; near 0.001, as in
// BombBlast, it would start with a knock.
ty::ClipRef FlameWhoosh() {
    const SynthLayer layers[] = {
        {.wave = Wave::Noise,
         .gain = 0.8f,
         .length = 0.5f,
         .lowPassHz = 1200.0f,
         .envelope = {.attack = 0.08f, .decay = 0.2f, .sustain = 0.3f, .release = 0.15f}},
        {.wave = Wave::Sine,
         .startHz = 70.0f,
         .endHz = 50.0f,
         .gain = 0.4f,
         .length = 0.45f,
         .envelope = {.attack = 0.05f, .decay = 0.2f, .sustain = 0.2f, .release = 0.1f}},
    };
    return ClipSynth::Make("flame whoosh", layers, 83);
}

// Equal start and end pitch keep the tone from gliding, and the 8 Hz vibrato is slow enough to be
// heard as a flutter. Both layers share one length and one envelope so that they rise and fade as
// one; change them together.
ty::ClipRef FanHum() {
    const SynthLayer layers[] = {
        {.wave = Wave::Noise,
         .gain = 0.5f,
         .length = 0.6f,
         .lowPassHz = 2500.0f,
         .envelope = {.attack = 0.1f, .decay = 0.3f, .sustain = 0.4f, .release = 0.2f}},
        {.wave = Wave::Triangle,
         .startHz = 120.0f,
         .endHz = 120.0f,
         .gain = 0.3f,
         .length = 0.6f,
         .vibratoHz = 8.0f,
         .vibratoDepth = 0.05f,
         .envelope = {.attack = 0.1f, .decay = 0.3f, .sustain = 0.4f, .release = 0.2f}},
    };
    return ClipSynth::Make("fan hum", layers, 89);
}

// The three layers follow each other by length: the bright crack is over at 0.1, the sine, falling
// from 90 to 30 Hz, at 0.6, and the darker noise at 0.9. Its low sustain of 0.05 keeps that tail
// faint.
ty::ClipRef BombBlast() {
    const SynthLayer layers[] = {
        {.wave = Wave::Sine,
         .startHz = 90.0f,
         .endHz = 30.0f,
         .gain = 0.9f,
         .length = 0.6f,
         .envelope = {.attack = 0.002f, .decay = 0.2f, .release = 0.1f}},
        {.wave = Wave::Noise,
         .gain = 0.8f,
         .length = 0.9f,
         .lowPassHz = 2000.0f,
         .envelope = {.attack = 0.001f, .decay = 0.25f, .sustain = 0.05f, .release = 0.3f}},
        {.wave = Wave::Noise,
         .gain = 0.5f,
         .length = 0.1f,
         .lowPassHz = 8000.0f,
         .envelope = {.attack = 0.0005f, .decay = 0.03f, .release = 0.03f}},
    };
    return ClipSynth::Make("bomb blast", layers, 97);
}

// The longest layer is 0.12, which keeps the jab dry. The high triangle gives the point and the
// bright noise the scrape; the low sine is shortest, so it adds a tap and no boom.
ty::ClipRef SpikeJab() {
    const SynthLayer layers[] = {
        {.wave = Wave::Triangle,
         .startHz = 2400.0f,
         .endHz = 1900.0f,
         .gain = 0.45f,
         .length = 0.08f,
         .envelope = {.attack = 0.0005f, .decay = 0.03f, .release = 0.02f}},
        {.wave = Wave::Noise,
         .gain = 0.6f,
         .length = 0.12f,
         .lowPassHz = 9000.0f,
         .envelope = {.attack = 0.0005f, .decay = 0.04f, .release = 0.03f}},
        {.wave = Wave::Sine,
         .startHz = 180.0f,
         .endHz = 120.0f,
         .gain = 0.4f,
         .length = 0.06f,
         .envelope = {.attack = 0.001f, .decay = 0.02f, .release = 0.02f}},
    };
    // The last argument, 79, is also ShockZap's, so that number does not tell clips apart; their
    // names do.
    return ClipSynth::Make("spike jab", layers, 79);
}

// The sine glides up, 90 to 260 Hz, where the low sines of PressClank and BombBlast fall. That
// rise makes it a bounce; with the two ends swapped it would be one more thud.
ty::ClipRef PadThump() {
    const SynthLayer layers[] = {
        {.wave = Wave::Sine,
         .startHz = 90.0f,
         .endHz = 260.0f,
         .gain = 0.7f,
         .length = 0.18f,
         .envelope = {.attack = 0.002f, .decay = 0.06f, .release = 0.05f}},
        {.wave = Wave::Noise,
         .gain = 0.3f,
         .length = 0.06f,
         .lowPassHz = 1200.0f,
         .envelope = {.attack = 0.001f, .decay = 0.02f, .release = 0.02f}},
    };
    return ClipSynth::Make("pad thump", layers, 97);
}

// The noise has the slowest attack here, 0.12, so the sound seems to approach. The sine climbs one
// octave, 320 to 640 Hz, at a gain of 0.2 against the noise's 0.7, so it is felt as movement more
// than heard as a note.
ty::ClipRef ArrowWhoosh() {
    const SynthLayer layers[] = {
        {.wave = Wave::Noise,
         .gain = 0.7f,
         .length = 0.45f,
         .lowPassHz = 2500.0f,
         .envelope = {.attack = 0.12f, .decay = 0.15f, .sustain = 0.3f, .release = 0.15f}},
        {.wave = Wave::Sine,
         .startHz = 320.0f,
         .endHz = 640.0f,
         .gain = 0.2f,
         .length = 0.35f,
         .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.2f, .release = 0.1f}},
    };
    return ClipSynth::Make("arrow whoosh", layers, 83);
}

// Sustains of 0.4 and 0.3 hold both layers up after the decay, so it grinds on instead of dying
// away like a blow. The 600 Hz filter leaves more of the square's harmonics than ToasterSizzle's
// 400 Hz does, hence the coarser growl.
ty::ClipRef CrusherGrind() {
    const SynthLayer layers[] = {
        {.wave = Wave::Square,
         .startHz = 55.0f,
         .endHz = 50.0f,
         .gain = 0.5f,
         .length = 0.5f,
         .lowPassHz = 600.0f,
         .envelope = {.attack = 0.02f, .decay = 0.15f, .sustain = 0.4f, .release = 0.12f}},
        {.wave = Wave::Noise,
         .gain = 0.45f,
         .length = 0.45f,
         .lowPassHz = 1500.0f,
         .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.3f, .release = 0.1f}},
    };
    return ClipSynth::Make("crusher grind", layers, 89);
}

}  // namespace content::HazardSounds

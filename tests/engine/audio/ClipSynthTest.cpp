/*
 * Checks synthesised clips by measuring their samples rather than by comparing them with stored
 * sound. One plain tone is tested for length, pitch, peak and envelope, and the game's own sounds
 * for length, loudness and giving the same samples on every call.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ty {
namespace {

TEST(ClipSynth, AToneHasItsLengthPitchAndEnvelope) {
    const SynthLayer tone[] = {{.wave = Wave::Sine,
                                .startHz = 441.0f,
                                .endHz = 441.0f,
                                .length = 0.3f,
                                .envelope = {.attack = 0.01f, .decay = 0.1f, .release = 0.02f}}};
    ClipRef clip = ClipSynth::Make("tone", tone);
    // 0.3 s at 44,100 samples a second is 13,230 samples.
    ASSERT_EQ(clip->Samples().size(), 13230u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.3);
    // A 441 Hz sine crosses zero upwards 441 times a second.
    int upward = 0;
    const auto& s = clip->Samples();
    for (size_t i = 1; i < s.size(); ++i)
        upward += s[i - 1] < 0.0f && s[i] >= 0.0f;
    // 441 × 0.3 = 132.3 crossings, with one either way allowed for the ends of the clip.
    EXPECT_NEAR(upward, 132, 1);
    float peak = 0.0f, late = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        // Looks only at the last quarter, from about 0.225 s on, where the decay should have done
        // most of its work.
        if (i > s.size() * 3 / 4)
            late = std::max(late, std::abs(s[i]));
    }
    EXPECT_NEAR(peak, 0.9f, 1e-3f) << "normalised to a peak of 0.9";
    EXPECT_LT(late, 0.2f * peak) << "the decay has faded the tail";
    EXPECT_EQ(s.front(), 0.0f) << "the attack starts from silence";
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f) << "the release ends in silence (no click)";
}

TEST(ClipSynth, GameSoundsAreShortAudibleAndTheSameEveryRun) {
    struct Sound {
        const char* name;
        std::function<ClipRef()> make;
        double minSeconds, maxSeconds;
    };
    const Sound sounds[] = {
        {"thud", GameSounds::HitThud, 0.1, 0.3},      {"whirr", GameSounds::SawWhirr, 0.3, 0.6},
        {"boing", GameSounds::SpringBoing, 0.3, 0.6}, {"ting", GameSounds::CoinTing, 0.15, 0.4},
        {"click", GameSounds::Click, 0.01, 0.06},     {"ding", GameSounds::Ding, 0.4, 1.0}};
    for (const Sound& sound : sounds) {
        // Making each sound twice shows that its noise does not vary between calls, while each
        // clip still gets an id of its own.
        ClipRef a = sound.make(), b = sound.make();
        EXPECT_GE(a->Length(), sound.minSeconds) << sound.name;
        EXPECT_LE(a->Length(), sound.maxSeconds) << sound.name;
        EXPECT_EQ(a->Samples(), b->Samples()) << sound.name << " is seeded";
        EXPECT_NE(a->Id(), b->Id());
        double energy = 0.0;
        for (float v : a->Samples()) {
            ASSERT_TRUE(std::isfinite(v)) << sound.name;
            ASSERT_LE(std::abs(v), 0.9f + 1e-6f) << sound.name;
            energy += double(v) * v;
        }
        // The mean square must exceed 0.001, a root mean square of about 0.03, so a clip of near
        // silence with one loud sample fails.
        EXPECT_GT(energy / double(a->Samples().size()), 1e-3) << sound.name << " is audible";
    }
}

}  // namespace
}  // namespace ty

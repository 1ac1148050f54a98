/*
 * Checks that a sound source keeps its own time and that the device follows it. A source counts as
 * playing for clip length over pitch in real time, whether it is heard, has no free channel, or
 * runs without an audio system. The fixture builds the engine with the silent device or the mixer,
 * and most tests then read the silent device's channels to see what a source did. Frames have a
 * fixed length, so the moment a sound ends can be worked out exactly.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

// A power of two is exact in binary, so sums of frames carry no rounding and the times can be
// compared as exact values.
constexpr float kStep = 1.0f / 64.0f;

ClipRef ToneOf(float seconds) {
    const SynthLayer tone[] = {{.wave = Wave::Sine, .startHz = 440.0f, .endHz = 440.0f, .length = seconds}};
    return ClipSynth::Make("test tone", tone);
}

class AudioTest : public testing::EngineTest {
  protected:
    // Both fields are read only when AddSystems runs. A test must set them before SetUp, or call
    // Restart after changing them.
    bool silent_ = true;
    int channels_ = 4;
    void AddSystems(Engine& engine) override {
        engine.AddSystem<AudioSystem>(AudioOptions{.silent = silent_, .channels = channels_});
    }
    AudioSystem& System() { return *GetEngine().GetSystem<AudioSystem>(); }
    // Throws std::bad_cast when the mixer is in use, so it is only for tests that keep the silent
    // option.
    SilentAudioDevice& Silent() { return dynamic_cast<SilentAudioDevice&>(System().Device()); }
    AudioSource& MakeSource(ClipRef clip, const char* name = "speaker") {
        AudioSource& s = SceneObject::Create(name).Add<AudioSource>();
        s.SetClip(std::move(clip));
        return s;
    }
    // Real seconds from Play until IsPlaying() reads false, in whole frames of kStep.
    double PlayingSeconds(AudioSource& s) {
        // The limit of 10000 frames, 156.25 s, ends the loop if a sound never stops, and the
        // caller's comparison then fails.
        s.Play();
        int frames = 0;
        while (s.IsPlaying() && frames < 10000) {
            RunFrames(1, kStep);
            ++frames;
        }
        return frames * double(kStep);
    }
};

struct TimingCase {
    bool silent;
    float pitch;
    double seconds;  // the first frame boundary at or after clip length ÷ pitch
};

class AudioTimingTest : public AudioTest, public ::testing::WithParamInterface<TimingCase> {
  protected:
    void SetUp() override {
        // Must come before the base SetUp, which builds the engine with the chosen device.
        silent_ = GetParam().silent;
        AudioTest::SetUp();
    }
};

TEST_P(AudioTimingTest, IsPlayingLastsTheClipLengthOverPitchOnEitherDevice) {
    const TimingCase& c = GetParam();
    // Without this check a mixer case that ended up on the silent device would still pass and
    // prove nothing about the mixer.
    ASSERT_EQ(System().IsSilent(), c.silent) << System().DeviceName();
    AudioSource& s = MakeSource(ToneOf(0.3f));
    s.SetPitch(c.pitch);
    EXPECT_DOUBLE_EQ(PlayingSeconds(s), c.seconds);
    // The game clock's scale does not stretch sound: it runs on real time.
    Time::SetScale(0.25f);
    // On the scaled clock the 0.3 s clip would need about 1.2 s of real time at pitch 1, so an
    // equal result shows that the scale is ignored.
    EXPECT_DOUBLE_EQ(PlayingSeconds(s), c.seconds);
}

// 0.3 s lies between frames 19 (0.296875) and 20 (0.3125); 0.15 s between frames 9 and 10 (0.15625).
INSTANTIATE_TEST_SUITE_P(Devices, AudioTimingTest,
                         ::testing::Values(TimingCase{true, 1.0f, 0.3125}, TimingCase{true, 2.0f, 0.15625},
                                           TimingCase{false, 1.0f, 0.3125}, TimingCase{false, 2.0f, 0.15625}),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // pitch is written as a whole number. That keeps the names distinct
                             // only while the pitches differ in their whole part.
                             return std::string(param.param.silent ? "Silent" : "Mixer") + "_pitch" +
                                    std::to_string(int(param.param.pitch));
                         });

TEST_F(AudioTest, TheSilentOptionGivesTheSilentDeviceAndOtherwiseTheMixerOpens) {
    EXPECT_TRUE(System().IsSilent());
    EXPECT_EQ(System().DeviceName(), "silent");
    // A second system beside the engine's silent one, driven directly through its device without
    // any source or frame.
    AudioSystem mixer(AudioOptions{.silent = false, .channels = 8});
    EXPECT_FALSE(mixer.IsSilent()) << "SDL's dummy driver is always there as the fallback";
    EXPECT_NE(mixer.DeviceName().find("SDL2_mixer"), std::string::npos) << mixer.DeviceName();
    EXPECT_EQ(mixer.Device().ChannelCount(), 8);
    // The mixer really plays: a 0.3 s clip at pitch 2 becomes 0.15 s of 16-bit stereo at 44.1 kHz.
    ClipRef clip = ToneOf(0.3f);
    const int channel = mixer.Device().Play(*clip, 2.0f, 0.5f, false);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Playing(channel), 1);
    // A volume of -1 makes SDL_mixer report the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    ASSERT_NE(Mix_GetChunk(channel), nullptr);
    // 0.15 s at 44,100 Hz is 6615 frames, and each takes 4 bytes: two channels of two bytes.
    EXPECT_EQ(Mix_GetChunk(channel)->alen, 6615u * 4u);
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndDisablingOrDestroyingStops) {
    AudioSource& whirr = MakeSource(ToneOf(0.1f), "saw");
    whirr.loop = true;
    whirr.Play();
    // 100 frames are about 1.56 s, more than fifteen times the clip's length, so only looping can
    // keep it playing.
    RunFrames(100, kStep);
    EXPECT_TRUE(whirr.IsPlaying());
    EXPECT_TRUE(Silent().IsBusy(0));
    whirr.Stop();
    EXPECT_FALSE(whirr.IsPlaying());
    EXPECT_FALSE(Silent().IsBusy(0)) << "Stop frees the channel at once";

    whirr.Play();
    whirr.SetEnabled(false);
    EXPECT_FALSE(whirr.IsPlaying());
    EXPECT_FALSE(Silent().IsBusy(0));
    whirr.SetEnabled(true);

    whirr.Play();
    Destroy(whirr.GetObject());
    // Destroying takes effect by the end of the frame, so the channel is checked after one has
    // run.
    RunFrames(1, kStep);
    EXPECT_FALSE(Silent().IsBusy(0)) << "a destroyed looping source does not keep sounding";
    EXPECT_EQ(System().BusyChannels(), 0);

    // Play when enabled: showing the object starts the sound.
    SceneObject& menu = SceneObject::Create("menu");
    // The object is hidden before the source is added, so the source is first enabled by SetActive
    // below, when its clip and flag are already set.
    menu.SetActive(false);
    AudioSource& open = menu.Add<AudioSource>();
    open.SetClip(ToneOf(0.2f));
    open.playWhenEnabled = true;
    EXPECT_FALSE(open.IsPlaying());
    menu.SetActive(true);
    EXPECT_TRUE(open.IsPlaying());
    EXPECT_TRUE(Silent().IsBusy(0));
}

TEST_F(AudioTest, MasterVolumeIsLimitedToZeroToOneAndScalesEveryChannel) {
    struct Case {
        float set, expected;
        bool warns;
    };
    // The order matters: a value that is not a number keeps the volume before it, so the last case
    // expects the 0.5 of the case above. That 0.5 is also the master volume for the checks after
    // the loop.
    const Case cases[] = {{0.3f, 0.3f, false},
                          {-0.5f, 0.0f, true},
                          {1.5f, 1.0f, true},
                          {0.5f, 0.5f, false},
                          {std::numeric_limits<float>::quiet_NaN(), 0.5f, true}};
    for (const Case& c : cases) {
        // Cleared for each case, or a warning from an earlier one would count for this one.
        log_->Clear();
        Audio::SetMasterVolume(c.set);
        EXPECT_EQ(Audio::MasterVolume(), c.expected) << c.set;
        EXPECT_EQ(log_->ContainsAt(LogLevel::Warning, "master volume"), c.warns) << c.set;
    }
    AudioSource& s = MakeSource(ToneOf(1.0f));
    s.SetVolume(0.8f);
    s.Play();
    // The channel gets the product of both volumes, 0.8 × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Silent().Volume(0), 0.4f);
    Audio::SetMasterVolume(0.0f);
    // A change made while a sound plays reaches the channel when a frame runs.
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(Silent().Volume(0), 0.0f) << "a playing sound follows the master volume";
    EXPECT_TRUE(s.IsPlaying()) << "muting does not stop sounds";
    Audio::SetMasterVolume(1.0f);
    s.SetVolume(0.25f);
    RunFrames(1, kStep);
    EXPECT_FLOAT_EQ(Silent().Volume(0), 0.25f);
}

TEST_F(AudioTest, BusyChannelsLeaveTheTimingAloneAndStalePlaysCannotStopNewOnes) {
    channels_ = 1;
    // The engine was already built with four channels, so it has to be made again to get the
    // single one.
    Restart();
    AudioSource& first = MakeSource(ToneOf(0.1f), "first");
    AudioSource& second = MakeSource(ToneOf(0.5f), "second");
    first.Play();
    second.Play();  // no channel left: not heard, but it still counts as playing
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(Silent().PlayCount(), 1u);
    // Ten frames are 0.15625 s, past the 0.1 s of the first clip, which frees the only channel.
    // The second source is still within its 0.5 s.
    RunFrames(10, kStep);  // first has ended
    EXPECT_FALSE(first.IsPlaying());
    second.Play();
    EXPECT_EQ(Silent().PlayCount(), 2u);
    first.Stop();  // the old play's channel now belongs to `second`
    EXPECT_TRUE(Silent().IsBusy(0));
    EXPECT_TRUE(second.IsPlaying());
}

TEST_F(AudioTest, BadSettingsAndPlaysAreReportedAndTheSourceGoesOn) {
    AudioSource& s = SceneObject::Create("crate").Add<AudioSource>();
    s.Play();
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, "AudioSource on 'crate' has no clip"));
    EXPECT_FALSE(s.IsPlaying());
    s.SetClip(ToneOf(0.2f));
    // A finite value out of range is moved to the nearest limit, while infinity below is refused
    // and leaves the pitch as it was.
    s.SetPitch(0.0f);
    EXPECT_EQ(s.Pitch(), AudioSource::kMinPitch);
    s.SetPitch(std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.Pitch(), AudioSource::kMinPitch) << "a non-number keeps the old pitch";
    s.SetVolume(2.0f);
    EXPECT_EQ(s.Volume(), 1.0f);
    EXPECT_TRUE(log_->Contains("pitch 0 is outside"));
    s.GetObject().SetActive(false);
    s.Play();
    EXPECT_TRUE(log_->Contains("cannot play while it or its object is off"));
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioTest, CloneCopiesTheSettingsButNotThePlaying) {
    SceneObject& hazard = SceneObject::CreateTemplate("hazard");
    AudioSource& original = hazard.Add<AudioSource>();
    original.SetClip(GameSounds::HitThud());
    original.SetVolume(0.5f);
    original.SetPitch(1.5f);
    original.loop = true;
    // The source is set up on a template and read from a live clone, the way hazards are made, so
    // a setting missed by the copy would show here.
    SceneObject& copy = Clone(hazard);
    AudioSource* cloned = copy.Get<AudioSource>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->Clip(), original.Clip());
    EXPECT_EQ(cloned->Volume(), 0.5f);
    EXPECT_EQ(cloned->Pitch(), 1.5f);
    EXPECT_TRUE(cloned->loop);
    EXPECT_FALSE(cloned->IsPlaying());
}

// Adds no systems of its own, so the engine here runs without an AudioSystem.
class NoAudioSystemTest : public testing::EngineTest {};

TEST_F(NoAudioSystemTest, SourcesKeepTimeAndMasterVolumeSaysHowToInstallTheSystem) {
    AudioSource& s = SceneObject::Create("speaker").Add<AudioSource>();
    s.SetClip(ToneOf(0.3f));
    s.Play();
    // 19 frames are 0.296875 s, just short of the 0.3 s clip; the next one passes it. The source
    // ends at the same frame as with a device.
    RunFrames(19, kStep);
    EXPECT_TRUE(s.IsPlaying());
    RunFrames(1, kStep);
    EXPECT_FALSE(s.IsPlaying());
    Audio::SetMasterVolume(0.0f);
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, "AddSystem<ty::AudioSystem>"));
    // With no system to hold it, the new volume is dropped and the full volume is still read back.
    EXPECT_EQ(Audio::MasterVolume(), 1.0f);
}

}  // namespace
}  // namespace ty

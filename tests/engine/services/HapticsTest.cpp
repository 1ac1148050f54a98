#include "engine/services/DesktopHaptics.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class HapticsTest : public testing::EngineTest {};

TEST_F(HapticsTest, PresetNamesRoundTrip) {
    for (HapticPreset p : {HapticPreset::RigidImpact, HapticPreset::Success})
        EXPECT_EQ(HapticPresetFromName(HapticPresetName(p)), p);
    EXPECT_EQ(HapticPresetName(HapticPreset::RigidImpact), "rigid impact");
    EXPECT_EQ(HapticPresetName(HapticPreset::Success), "success");
    EXPECT_FALSE(HapticPresetFromName("Success"));
}

TEST_F(HapticsTest, TheSwitchSilencesEveryPreset) {
    DesktopHapticsOptions options;
    options.useControllers = false;
    DesktopHaptics haptics(options);
    haptics.Play(HapticPreset::RigidImpact);
    EXPECT_EQ(haptics.UnfeltCount(), 1);
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Debug, "haptics: rigid impact (no game controller"));

    haptics.SetEnabled(false);
    log_->Clear();
    haptics.Play(HapticPreset::Success);
    EXPECT_TRUE(haptics.Play("rigid impact"));
    EXPECT_EQ(haptics.UnfeltCount(), 1);
    EXPECT_FALSE(log_->Contains("haptics: success"));

    haptics.SetEnabled(true);
    EXPECT_TRUE(haptics.Play("success"));
    EXPECT_EQ(haptics.UnfeltCount(), 2);
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Debug, "haptics: success"));
}

TEST_F(HapticsTest, AnUnknownPresetNameIsReportedAndIgnored) {
    DesktopHapticsOptions options;
    options.useControllers = false;
    DesktopHaptics haptics(options);
    EXPECT_FALSE(haptics.Play("thunder"));
    EXPECT_EQ(haptics.UnfeltCount(), 0);
    EXPECT_TRUE(log_->ContainsAt(LogLevel::Warning, "no preset named 'thunder'"));
}

TEST_F(HapticsTest, WithoutADeviceTheControllerPathOnlyLogs) {
    // The real SDL path: the controller subsystem opens lazily and finds no device on a test machine
    // (or rumbles one, if someone plugged a pad in); it must never fail either way.
    DesktopHaptics haptics;
    haptics.Play(HapticPreset::RigidImpact);
    haptics.Play(HapticPreset::RigidImpact);
    EXPECT_EQ(haptics.RumbleCount() + haptics.UnfeltCount(), 2);
}

}  // namespace
}  // namespace ty

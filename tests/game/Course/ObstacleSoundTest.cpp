// The hit sounds: the 0.1 s gate of PlaySound, the 0.25 s gate of ForceSound, sources still ringing, and
// the sources taking turns.
#include "tests/game/Course/ObstacleFixture.h"

namespace obstacle_testing {
namespace {

constexpr float kFrameSeconds = 0.01f;

class ObstacleSoundTest : public ObstacleTest {
  protected:
    RecordingHazard& Hazard(int sources, double clipSeconds) {
        RecordingHazard& hazard = MakeHazard(Vec3(0, -20, 0), Vec3(1));
        GiveSounds(hazard, sources, clipSeconds);
        // Past the gates' start at game time 0.
        RunSeconds(1.0, kFrameSeconds);
        return hazard;
    }
    void Wait(double seconds) { RunSeconds(seconds - 1e-4, kFrameSeconds); }
    // Which sources are playing, as a string of 0 and 1.
    static std::string Playing(const Obstacle& hazard) {
        std::string out;
        for (const auto& s : hazard.audioSource)
            out += s->IsPlaying() ? '1' : '0';
        return out;
    }
};

TEST_F(ObstacleSoundTest, FourSourcesTakeTurnsAndTheFifthSoundReusesTheFirst) {
    RecordingHazard& hazard = Hazard(4, 0.05);
    const char* expected[] = {"1000", "0100", "0010", "0001", "1000"};
    for (int i = 0; i < 5; ++i) {
        hazard.PlaySound();
        EXPECT_EQ(Playing(hazard), expected[i]) << "sound " << i;
        EXPECT_EQ(hazard.currentSound, i + 1);
        Wait(0.12);
    }
}

TEST_F(ObstacleSoundTest, SoundsStartAtMostEveryTenthOfASecond) {
    RecordingHazard& hazard = Hazard(4, 0.02);
    hazard.PlaySound();
    Wait(0.05);
    hazard.PlaySound();  // inside the gate: dropped, and the gate is not restarted
    EXPECT_EQ(hazard.currentSound, 1);
    EXPECT_EQ(Playing(hazard), "0000");
    Wait(0.06);  // 0.11 after the first
    hazard.PlaySound();
    EXPECT_EQ(hazard.currentSound, 2);
    EXPECT_EQ(Playing(hazard), "0100");
}

TEST_F(ObstacleSoundTest, ASourceStillPlayingSwallowsTheRequestAndRestartsTheGate) {
    RecordingHazard& hazard = Hazard(1, 0.2);
    hazard.PlaySound();  // t0, rings until t0 + 0.2
    Wait(0.15);
    hazard.PlaySound();  // still ringing: nothing starts, but the gate now counts from here
    EXPECT_EQ(hazard.currentSound, 1);
    Wait(0.07);  // t0 + 0.22: the clip is over, but only 0.07 since the swallowed request
    EXPECT_FALSE(hazard.audioSource[0]->IsPlaying());
    hazard.PlaySound();
    EXPECT_FALSE(hazard.audioSource[0]->IsPlaying());
    EXPECT_EQ(hazard.currentSound, 1);
    Wait(0.04);  // 0.11 after the swallowed request... and 0.04 after the gated one, which did not count
    hazard.PlaySound();
    EXPECT_TRUE(hazard.audioSource[0]->IsPlaying());
    EXPECT_EQ(hazard.currentSound, 2);
}

TEST_F(ObstacleSoundTest, ForcedSoundsIgnoreTheSwitchAndRingingSourcesButWaitAQuarterSecond) {
    RecordingHazard& hazard = Hazard(2, 1.0);
    hazard.soundForcedOff = true;
    hazard.PlaySound();
    EXPECT_EQ(Playing(hazard), "00");
    EXPECT_EQ(hazard.currentSound, 0);

    hazard.ForceSound();
    EXPECT_EQ(Playing(hazard), "10");
    Wait(0.2);
    hazard.ForceSound();  // 0.2 after the last: too soon
    EXPECT_EQ(hazard.currentSound, 1);
    Wait(0.06);
    hazard.ForceSound();
    EXPECT_EQ(Playing(hazard), "11");
    Wait(0.26);
    // Source 0 is still ringing; a forced sound starts it over anyway.
    hazard.ForceSound();
    EXPECT_EQ(hazard.currentSound, 3);
    EXPECT_NEAR(hazard.soundTimer, ty::Time::Now(), 1e-6f);
}

TEST_F(ObstacleSoundTest, AHazardWithoutSoundsStaysQuiet) {
    RecordingHazard& hazard = Hazard(0, 0.1);
    hazard.PlaySound();
    hazard.ForceSound();
    EXPECT_EQ(hazard.currentSound, 0);
    EXPECT_FLOAT_EQ(hazard.soundTimer, 0.0f);
}

TEST_F(ObstacleSoundTest, EveryCountedHitAsksForASound) {
    RecordingHazard& hazard = MakeHazard(Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    GiveSounds(hazard, 4, 0.05);
    MakeFigure(Vec3(0, 0.2f, 0));
    SetHipsSpeed(3.0f);
    RunSeconds(1.05);
    EXPECT_EQ(hazard.currentSound, int(hazard.solidHits.size()));
    EXPECT_GE(hazard.currentSound, 4);
}

}  // namespace
}  // namespace obstacle_testing

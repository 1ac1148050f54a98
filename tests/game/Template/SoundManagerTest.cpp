/*
 * Tests the sound manager's calls: that they start the right source, that a shared guard time
 * drops sounds which come too soon, and that a missing manager, source, clip or haptics service is
 * tolerated. The fixture builds a manager with three child sources on a silent device. A test
 * makes a call and then looks whether a source is playing; the look also stops it, so the next one
 * reports only a new start. The guards depend on elapsed engine time, so tests run frames between
 * calls to let them expire.
 */
#include "game/Template/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/services/DesktopHaptics.h"
#include "game/Template/OpenSoundOnEnable.h"
#include "game/Template/SoundButton.h"
#include "support/EngineTest.h"

namespace {

class SoundManagerTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::AudioSystem>(ty::AudioOptions{true});
        // The derived fixture answers false here, which leaves the service out and the haptics
        // pointer null.
        if (WithHaptics()) {
            ty::DesktopHapticsOptions options;
            options.useControllers = false;
            haptics = &engine.AddSystem<ty::ServiceHub>().Emplace<ty::Haptics, ty::DesktopHaptics>(options);
        }
    }
    virtual bool WithHaptics() const { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        // Instance is static, and a manager that finds another one set destroys itself, so it is
        // cleared before the new manager is added.
        SoundManager::Instance = nullptr;
        ty::SceneObject& o = ty::SceneObject::Create("sound manager");
        // Each source is a child of the manager's object and is destroyed along with it.
        auto source = [&o](ty::ClipRef clip) {
            ty::SceneObject& s = ty::SceneObject::Create("source", &o.GetTransform());
            auto& a = s.Add<ty::AudioSource>();
            a.SetClip(std::move(clip));
            return &a;
        };
        open = source(ty::GameSounds::Click());
        money = source(ty::GameSounds::CoinTing());
        upgrade = source(ty::GameSounds::Ding());
        manager = &o.Add<SoundManager>();
        // The manager is already awake when its sounds are assigned, so it has to look them up at
        // the time of a call.
        manager->openMenuSound = open;
        manager->earnMoneySound = money;
        manager->upgradeSounds = {upgrade};
        RunFrames(1);
    }
    void TearDown() override {
        SoundManager::Instance = nullptr;
        EngineTest::TearDown();
    }
    // Whether the source started since the last look.
    static bool Started(ty::AudioSource* s) {
        // Two looks after one start give true and then false. A clip that had run out would also
        // read false, so the look belongs straight after the call.
        bool playing = s->IsPlaying();
        s->Stop();
        return playing;
    }

    // Every source is looked at (and stopped), whichever started.
    bool AnyStarted() {
        // Stored first, because joining the calls themselves with || would stop at the first true
        // and leave later sources playing for the next look.
        const bool openStarted = Started(open);
        const bool moneyStarted = Started(money);
        const bool upgradeStarted = Started(upgrade);
        return openStarted || moneyStarted || upgradeStarted;
    }

    // Plain pointers to scene objects that are not cleared when those objects are destroyed, so a
    // test that destroys the manager must set the sources again before looking at them.
    ty::AudioSource *open = nullptr, *money = nullptr, *upgrade = nullptr;
    SoundManager* manager = nullptr;
    ty::DesktopHaptics* haptics = nullptr;
};

class SoundManagerWithoutHapticsTest : public SoundManagerTest {
  protected:
    bool WithHaptics() const override { return false; }
};

// Every call the game makes on the manager, each after a pause longer than any guard.
struct Call {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing and the manager's
    // calls are static.
    void (*run)();
};
const Call kEveryCall[] = {
    {"OpenMenu", [] { SoundManager::OpenMenu(); }},
    {"CloseMenu", [] { SoundManager::CloseMenu(); }},
    {"Upgrade", [] { SoundManager::Upgrade(2); }},
    {"UpgradeVideo", [] { SoundManager::UpgradeVideo(); }},
    {"EarnMoney", [] { SoundManager::EarnMoney(); }},
    {"EarnMoneyVideo", [] { SoundManager::EarnMoneyVideo(); }},
    {"AddCargo", [] { SoundManager::AddCargo(); }},
};

TEST_F(SoundManagerTest, WithoutAManagerEveryCallDoesNothing) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the manager was destroyed" : "no manager was ever set");
        if (destroyed) {
            // The first round only cleared the pointer and left the manager alive, so it is put
            // back here to be destroyed while set.
            SoundManager::Instance = manager;
            ty::Destroy(manager->GetObject());
            RunFrames(1);
            ASSERT_FALSE(SoundManager::Instance);
            // Its sources went with it; these stand in to show nothing else plays.
            ty::SceneObject& o = ty::SceneObject::Create("other sources");
            for (ty::AudioSource** s : {&open, &money, &upgrade}) {
                *s = &o.Add<ty::AudioSource>();
                (*s)->SetClip(ty::GameSounds::Click());
            }
        } else {
            SoundManager::Instance = nullptr;
        }
        for (const Call& call : kEveryCall) {
            // Longer than the half second that money sounds need, so silence cannot be the work of
            // the guard.
            RunSeconds(0.6);
            call.run();
            EXPECT_FALSE(AnyStarted()) << call.name;
        }
    }
}

TEST_F(SoundManagerTest, MissingSoundsAndSoundsWithoutAClipAreSkippedAndTheRestStillPlay) {
    // Covers four ways for a sound to be missing: a source without a clip, a destroyed source, a
    // null pointer and an empty list.
    ty::SceneObject& o = ty::SceneObject::Create("broken sources");
    ty::AudioSource& noClip = o.Add<ty::AudioSource>();
    ty::AudioSource& gone = ty::SceneObject::Create("gone").Add<ty::AudioSource>();
    gone.SetClip(ty::GameSounds::Click());
    manager->addCargo = &gone;
    ty::Destroy(gone.GetObject());
    RunFrames(1);
    manager->openMenuSound = nullptr;
    manager->earnMoneySound = &noClip;
    manager->upgradeSounds.clear();
    for (const Call& call : kEveryCall) {
        RunSeconds(0.6);
        call.run();
        EXPECT_FALSE(AnyStarted()) << call.name;
        EXPECT_FALSE(noClip.IsPlaying()) << call.name;
    }
    EXPECT_TRUE(log_->ContainsAt(ty::LogLevel::Warning, "has no clip to play"));

    // Given back its sounds, it plays them again.
    manager->upgradeSounds = {upgrade};
    manager->openMenuSound = open;
    RunSeconds(0.6);
    SoundManager::Upgrade(1);
    EXPECT_TRUE(Started(upgrade));
    RunSeconds(0.6);
    SoundManager::OpenMenu();
    EXPECT_TRUE(Started(open));
}

TEST_F(SoundManagerTest, MutedTheSoundsKeepTheirTurnsButNothingIsHeard) {
    // A reference cast throws on a device of another type, so the test cannot go on reading the
    // wrong one.
    auto& device = dynamic_cast<ty::SilentAudioDevice&>(ty::AudioSystem::Current()->Device());
    auto loudest = [&device] {
        float most = 0.0f;
        for (int channel = 0; channel < device.ChannelCount(); ++channel) {
            if (device.IsBusy(channel))
                most = std::max(most, device.Volume(channel));
        }
        return most;
    };
    ty::Audio::SetMasterVolume(0.0f);
    SoundManager::OpenMenu();
    RunFrames(1);
    EXPECT_TRUE(open->IsPlaying()) << "the call went through";
    // The loudest volume is also 0 when no channel is busy, so a busy channel must be shown first
    // for the next check to mean anything.
    EXPECT_GT(ty::AudioSystem::Current()->BusyChannels(), 0);
    EXPECT_EQ(loudest(), 0.0f) << "a muted sound was heard";
    // The guard still runs while muted.
    SoundManager::OpenMenu();
    EXPECT_TRUE(open->IsPlaying());
    // While the first sound was still playing, a second start could not be told apart from it.
    // Once it is stopped, only a new start can make the source play.
    open->Stop();
    SoundManager::OpenMenu();
    EXPECT_FALSE(open->IsPlaying()) << "the guard let a second menu sound through";

    ty::Audio::SetMasterVolume(1.0f);
    RunSeconds(0.3);
    SoundManager::OpenMenu();
    RunFrames(1);
    EXPECT_GT(loudest(), 0.0f);
}

TEST_F(SoundManagerTest, HeavyHitsPulseStrictlyMoreThanATenthApartAndOnlyWithVibrationOn) {
    ASSERT_NE(haptics, nullptr);
    struct Step {
        double wait;
        bool vibration;
        int felt;  // pulses felt so far
    };
    const Step steps[] = {
        {0.0, true, 1},   // the first always comes through
        {0.05, true, 1},  // too soon
        {0.1, true, 2},   // 0.15 s after the last one
        {0.2, false, 2},  // vibration off: nothing is felt
        {0.2, true, 3},
    };
    // The second hit is refused and must not restart the wait. If it did, the third would come
    // only about 0.1 s after it, which is not strictly more, and the count would stay at 1.
    for (const Step& step : steps) {
        RunSeconds(step.wait);
        haptics->SetEnabled(step.vibration);
        manager->HarderObstaHit();
        // Both counters are added, so the total does not depend on whether a controller was there
        // to play the pulse.
        EXPECT_EQ(haptics->UnfeltCount() + haptics->RumbleCount(), step.felt) << "after " << step.wait;
    }
}

TEST_F(SoundManagerWithoutHapticsTest, AHeavyHitWithoutHapticsDoesNothing) {
    manager->HarderObstaHit();
    // Past the tenth of a second between pulses, so the second hit is not merely dropped for
    // coming too soon.
    RunSeconds(0.2);
    manager->HarderObstaHit();
    EXPECT_FALSE(AnyStarted());
}

TEST_F(SoundManagerTest, OneGuardTimeServesEverySound) {
    SoundManager::OpenMenu();
    EXPECT_TRUE(Started(open));
    RunSeconds(0.1);
    SoundManager::OpenMenu();
    EXPECT_FALSE(Started(open)) << "0.1 s after the last sound";
    RunSeconds(0.15);
    SoundManager::OpenMenu();
    EXPECT_TRUE(Started(open)) << "0.25 s after it";

    RunSeconds(0.3);
    SoundManager::EarnMoney();
    EXPECT_FALSE(Started(money)) << "money needs half a second since the menu sound";

    SoundManager::EarnMoneyVideo();
    EXPECT_TRUE(Started(money)) << "unguarded, and it does not restart the guard";
    // This makes 0.3 + 0.25 = 0.55 s since the menu sound, past the half second. Had the refused
    // call or the video sound restarted the guard, only 0.25 s would have passed and the money
    // sound would be dropped.
    RunSeconds(0.25);
    SoundManager::EarnMoney();
    EXPECT_TRUE(Started(money));

    RunSeconds(0.1);
    // The money sound 0.1 s earlier blocks the upgrade, although the two use different sources.
    SoundManager::Upgrade(3);
    EXPECT_FALSE(Started(upgrade));
    RunSeconds(0.15);
    // The list holds a single source, so a level of 3 must still find a sound to play.
    SoundManager::Upgrade(3);
    EXPECT_TRUE(Started(upgrade));
}

TEST_F(SoundManagerTest, OpenSoundOnEnablePlaysWheneverItsObjectIsShown) {
    ty::SceneObject& panel = ty::SceneObject::Create("panel");
    panel.SetActive(false);
    // Added while the panel is inactive, so that showing the panel is what triggers the sound.
    panel.Add<OpenSoundOnEnable>();
    panel.SetActive(true);
    EXPECT_TRUE(Started(open));
}

TEST_F(SoundManagerTest, SoundButtonShowsTheIconOfTheVolumeAndNeitherAtOneHalf) {
    struct Case {
        float volume;
        bool on, off;
    } cases[] = {{1.0f, true, false}, {0.0f, false, true}, {0.5f, false, false}};
    for (const Case& c : cases) {
        // Set before the button is activated, because the icons take their state from the volume
        // at that moment.
        ty::Audio::SetMasterVolume(c.volume);
        ty::SceneObject& button = ty::SceneObject::Create("sound button");
        button.SetActive(false);
        auto& icons = button.Add<SoundButton>();
        icons.activeObject = &ty::SceneObject::Create("on");
        icons.disableObject = &ty::SceneObject::Create("off");
        button.SetActive(true);
        EXPECT_EQ(icons.activeObject->IsActive(), c.on) << c.volume;
        EXPECT_EQ(icons.disableObject->IsActive(), c.off) << c.volume;
        // Each icon is flipped on its own: from one half, where neither shows, a toggle shows
        // both.
        icons.ToggleButton();
        EXPECT_EQ(icons.activeObject->IsActive(), !c.on);
        EXPECT_EQ(icons.disableObject->IsActive(), !c.off);
    }
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    ty::SceneObject& second = ty::SceneObject::Create("second");
    second.Add<SoundManager>();
    // No frame has run since Add, so the second manager must destroy its object while it is being
    // added.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(SoundManager::Instance.Get(), manager);
    EXPECT_EQ(manager->GetObject().SceneId(), ty::ObjectRegistry::kPersistentScene);
}

}  // namespace

#include "game/Template/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/SceneObject.h"
#include "game/Template/OpenSoundOnEnable.h"
#include "game/Template/SoundButton.h"
#include "support/EngineTest.h"

namespace {

class SoundManagerTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override {
        engine.AddSystem<ty::AudioSystem>(ty::AudioOptions{true});
    }
    void SetUp() override {
        EngineTest::SetUp();
        SoundManager::Instance = nullptr;
        ty::SceneObject& o = ty::SceneObject::Create("sound manager");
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
        bool playing = s->IsPlaying();
        s->Stop();
        return playing;
    }

    ty::AudioSource *open = nullptr, *money = nullptr, *upgrade = nullptr;
    SoundManager* manager = nullptr;
};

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
    RunSeconds(0.25);
    SoundManager::EarnMoney();
    EXPECT_TRUE(Started(money));

    RunSeconds(0.1);
    SoundManager::Upgrade(3);
    EXPECT_FALSE(Started(upgrade));
    RunSeconds(0.15);
    SoundManager::Upgrade(3);
    EXPECT_TRUE(Started(upgrade));
}

TEST_F(SoundManagerTest, OpenSoundOnEnablePlaysWheneverItsObjectIsShown) {
    ty::SceneObject& panel = ty::SceneObject::Create("panel");
    panel.SetActive(false);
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
        ty::Audio::SetMasterVolume(c.volume);
        ty::SceneObject& button = ty::SceneObject::Create("sound button");
        button.SetActive(false);
        auto& icons = button.Add<SoundButton>();
        icons.activeObject = &ty::SceneObject::Create("on");
        icons.disableObject = &ty::SceneObject::Create("off");
        button.SetActive(true);
        EXPECT_EQ(icons.activeObject->IsActive(), c.on) << c.volume;
        EXPECT_EQ(icons.disableObject->IsActive(), c.off) << c.volume;
        icons.ToggleButton();
        EXPECT_EQ(icons.activeObject->IsActive(), !c.on);
        EXPECT_EQ(icons.disableObject->IsActive(), !c.off);
    }
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    ty::SceneObject& second = ty::SceneObject::Create("second");
    second.Add<SoundManager>();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(SoundManager::Instance.Get(), manager);
    EXPECT_EQ(manager->GetObject().SceneId(), ty::ObjectRegistry::kPersistentScene);
}

}  // namespace

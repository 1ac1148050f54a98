// The start loader: the first course loads three frame ends after the consent step reports, only once the
// consent key exists, every time it reports; one loader lives across scenes.
#include "game/Services/LoadingScenes.h"

#include <gtest/gtest.h>

#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "game/Services/PrivacyManager.h"
#include "support/EngineTest.h"

namespace {

class LoadingScenesTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GetEngine().GetScenes().Register("start", [this] {
            ty::SceneObject& o = ty::SceneObject::Create("start loader");
            o.SetActive(false);
            ty::SceneObject& overlay = ty::SceneObject::Create("overlay", &o.GetTransform());
            overlay.SetActive(false);
            o.Add<LoadingScenes>().loadingScreen = &overlay;
            o.SetActive(true);
            ++startsBuilt_;
        });
        GetEngine().GetScenes().Register("course", [] {});
        GetEngine().GetScenes().LoadNow(0);
    }
    int Active() { return GetEngine().GetScenes().ActiveIndex(); }
    bool OverlayShown() {
        return LoadingScenes::Instance && LoadingScenes::Instance->loadingScreen->IsActive();
    }
    int startsBuilt_ = 0;
};

TEST_F(LoadingScenesTest, TheFirstCourseLoadsThreeFrameEndsAfterTheStepReportsOnceTheKeyExists) {
    ty::Ref<LoadingScenes> loader = LoadingScenes::Instance;
    ASSERT_TRUE(loader);
    PrivacyManager::OnInitialize.Raise();
    RunFrames(5);
    EXPECT_EQ(Active(), 0) << "no course before the consent key exists";
    EXPECT_FALSE(loader->isInitialized);

    ty::Settings().SetInt(PrivacyManager::consentKey, 0);
    RunFrames(1);
    EXPECT_TRUE(loader->isInitialized);
    EXPECT_TRUE(OverlayShown());
    RunFrames(2);
    EXPECT_EQ(Active(), 0);
    RunFrames(1);
    EXPECT_EQ(Active(), 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(loader) << "the loader lives on across the load";

    // Back in the start scene: its new copy goes away, and the kept one loads again on the next report.
    GetEngine().GetScenes().LoadNow(0);
    RunFrames(1);
    EXPECT_EQ(startsBuilt_, 2);
    EXPECT_EQ(LoadingScenes::Instance.Get(), loader.Get());
    std::vector<LoadingScenes*> all;
    ty::FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
    PrivacyManager::OnInitialize.Raise();
    RunFrames(4);
    EXPECT_EQ(Active(), 1);
}

}  // namespace

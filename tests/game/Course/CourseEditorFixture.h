// CourseEditorFixture: the first course as a new player meets it (an empty course, the store strip, the
// starting wallet), with the camera parked over an empty stretch of sky so that hazards can be bought,
// pressed and dragged there by scripted pointer input on the real widgets and colliders.
#pragma once

#include <memory>
#include <string_view>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/Course/CustomScrollRect.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/Course/ObstacleUI.h"
#include "game/Economy/MapDragController.h"
#include "game/SaveLoad/Player.h"
#include "support/EngineTest.h"

namespace course_editor_testing {

using KestroGames::Player;
using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;
using KestroGames::Tumbleyard::ObstacleSettings;
using KestroGames::Tumbleyard::ObstacleStore;
using KestroGames::Tumbleyard::ObstacleUI;
using ty::Vec2;
using ty::Vec3;

class CourseEditorTest : public ty::testing::EngineTest {
  protected:
    // Above the ramps: nothing stands there, and the figure never comes up so high.
    static Vec3 SkyCamera() { return {-30.0f, 30.0f, 10.0f}; }

    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
        OpenCourse();
    }

    void OpenCourse() {
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(content::kCourseSceneName));
        RunFrames(1);
        MapDragController& camera = *MapDragController::Instance;
        camera.SetFollowRagdoll(false);
        camera.SetCameraPosition(SkyCamera());
        RunFrames(1);
    }

    // The game starts again on the same data folder, at an empty course (the save is the caller's).
    void RestartGame() {
        Restart();
        content::RegisterScenes();
        OpenCourse();
    }

    static ObstacleStore& Store() { return *ObstacleStore::Instance; }
    static ObstaclePlacement& Placement() { return *ObstaclePlacement::Instance; }
    static Player& Wallet() { return *Player::Instance; }

    static ObstacleUI& Offer(std::string_view name) {
        for (const ty::Ref<ObstacleUI>& offer : Store().obstacleUIs) {
            if (offer && offer->obstacleSettings->name == name)
                return *offer;
        }
        ADD_FAILURE() << "no offer named " << name;
        return *Store().obstacleUIs.front();
    }

    // The offer's entry with other prices (the store's list and the offer share it).
    static void Reprice(std::string_view name, float basePrice, float multiplier) {
        ObstacleUI& offer = Offer(name);
        const int index = Store().GetObstacleWithId(offer.obstacleSettings->obstaclePrefab->id);
        auto entry = std::make_shared<ObstacleSettings>(*offer.obstacleSettings);
        entry->basePrice = basePrice;
        entry->priceMultiplier = multiplier;
        Store().obstacleSettings[size_t(index)] = entry;
        offer.obstacleSettings = entry;
        offer.SetPrice();
        offer.CanBuy();
    }

    void SetMoney(float money) { Wallet().ChangeMoney(money - Wallet().money, false); }

    void Tap(Vec2 point) {
        Input().PressAt(point);
        RunFrames(1);
        Input().Release();
        RunFrames(1);
    }
    // Scrolls the strip so the offer is on screen, then taps its button.
    void TapOffer(ObstacleUI& offer) {
        ty::UiRect& rect = *offer.buyButton->Get<ty::UiRect>();
        KestroGames::Tumbleyard::CustomScrollRect& list = *Store().customScrollRect;
        const float share = float(Store().GetObstacleWithId(offer.obstacleSettings->obstaclePrefab->id)) /
                            float(std::max<size_t>(1, Store().obstacleUIs.size() - 1));
        list.SetNormalizedPosition(Vec2(share, 0.0f));
        RunFrames(1);
        Tap(rect.ScreenRect().Center());
    }

    static Vec2 OnScreen(const Vec3& world) { return Vec2(ty::Camera::Main()->WorldToScreen(world)); }

    // The newest hazard on the course.
    static Obstacle& Newest() { return *Placement().spawnedObstacles.front()->GetObject().Get<Obstacle>(); }

    // Presses the hazard at `grip` (a point of it in the world), drags the pointer to `to` in `frames`
    // frames and holds it there for `holdFrames`; the release is the caller's.
    void PressAndDrag(const Vec3& grip, const Vec3& to, int frames, int holdFrames = 0) {
        const Vec2 from = OnScreen(grip);
        const Vec2 target = OnScreen(to);
        Input().PressAt(from);
        RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            Input().MoveTo(from + (target - from) * (float(i) / float(frames)));
            RunFrames(1);
        }
        RunFrames(holdFrames);
    }
    // The same, to a screen point.
    void PressAndDragTo(const Vec3& grip, Vec2 target, int frames, int holdFrames = 0) {
        const Vec2 from = OnScreen(grip);
        Input().PressAt(from);
        RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            Input().MoveTo(from + (target - from) * (float(i) / float(frames)));
            RunFrames(1);
        }
        RunFrames(holdFrames);
    }
    void Release() {
        Input().Release();
        RunFrames(1);
    }

    // Buys a hazard of the kind and drags it by `grip` (its offset from the hazard's origin) `by` away from
    // where it appeared, so it stands placed. Returns it.
    Obstacle& BuyAndPlace(std::string_view kind, const Vec3& by, const Vec3& grip = Vec3(0.0f)) {
        TapOffer(Offer(kind));
        Obstacle& bought = Newest();
        const Vec3 at = bought.GetPosition();
        PressAndDrag(at + grip, at + grip + by, 10, 40);
        Release();
        return bought;
    }

    // Moves the camera (in y and z) so that the world point shows at the screen point.
    static void AimCamera(const Vec3& world, Vec2 screen) {
        MapDragController& camera = *MapDragController::Instance;
        for (int i = 0; i < 3; ++i) {
            const Vec2 now = OnScreen(world);
            const float pixelsPerMetre = OnScreen(world + Vec3(0, 0, 1)).x - now.x;
            const Vec3 position = camera.mapCamera->GetTransform().Position();
            camera.SetCameraPosition(position + Vec3(0.0f, (now.y - screen.y) / pixelsPerMetre,
                                                     (now.x - screen.x) / pixelsPerMetre));
        }
    }

    // Where the spring and the saw are picked up: the spring by its base, the saw by its disc.
    static Vec3 SpringGrip() { return {0.0f, -0.66f, 0.0f}; }

    // Counts every raise of the placement controller's events while alive.
    struct EventCounts {
        int buy = 0, bought = 0, move = 0, draggingOn = 0, draggingOff = 0, loaded = 0;
        EventCounts() {
            ObstaclePlacement::OnBuyObstacle.Add(this, [this] { ++buy; });
            ObstaclePlacement::OnObstacleBought.Add(this, [this](Obstacle*) { ++bought; });
            ObstaclePlacement::OnMoveObstacle.Add(this, [this] { ++move; });
            ObstaclePlacement::OnIsDragging.Add(this, [this](bool on) { ++(on ? draggingOn : draggingOff); });
            ObstaclePlacement::OnGameLoaded.Add(this, [this] { ++loaded; });
        }
        ~EventCounts() {
            ObstaclePlacement::OnBuyObstacle.Remove(this);
            ObstaclePlacement::OnObstacleBought.Remove(this);
            ObstaclePlacement::OnMoveObstacle.Remove(this);
            ObstaclePlacement::OnIsDragging.Remove(this);
            ObstaclePlacement::OnGameLoaded.Remove(this);
        }
        EventCounts(const EventCounts&) = delete;
        EventCounts& operator=(const EventCounts&) = delete;
    };
};

}  // namespace course_editor_testing

// The autoplay's hazard plan on a real course, with a fresh profile and a bot that has only this plan:
// within a few simulated minutes it buys and places hazards along the figure's way, each set down (out of
// edit mode) near where the figure passed and none on another; runs hit them and earn more than runs on
// an empty course; a hazard dragged far off the way is moved back onto it; a refused placement does not
// stall it; and on another course its spots follow that course's ramps.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/BuildList.h"
#include "content/CourseLoader.h"
#include "content/CourseLook.h"
#include "content/CourseScene.h"
#include "content/RunMonitor.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scenes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/Autoplay/AutoplayBot.h"
#include "game/Autoplay/CameraMoves.h"
#include "game/Autoplay/CourseTrail.h"
#include "game/Autoplay/HazardPlan.h"
#include "game/Autoplay/ScriptedPointer.h"
#include "game/Course/CoursePlane.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/Course/ObstacleUI.h"
#include "game/Course/Ragdoll.h"
#include "game/Economy/MapDragController.h"
#include "game/SaveLoad/Player.h"
#include "game/Template/SceneLoader.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::Autoplay::AutoplayBot;
using KestroGames::Autoplay::CameraMoves;
using KestroGames::Autoplay::HazardPlan;
using KestroGames::Autoplay::PressLook;
using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;
using ty::Vec2;
using ty::Vec3;

// A hazard counts as on the figure's way when it stands this near a place the hips passed: the spot's
// lift above the hips plus what a drop may fall short of its spot.
constexpr float kNearTheWay = HazardPlan::kFreeRadius;
// Two hazards set down closer than this stand on each other.
constexpr float kApart = HazardPlan::kFreeRadius - HazardPlan::kPlacedTolerance;

class HazardPlanTest : public ty::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        content::RegisterScenes();
    }

    void OpenCourse(int course, bool withPlan = true) {
        ty::SceneList& scenes = GetEngine().GetScenes();
        const int index = scenes.IndexOf(content::CourseSceneName(course));
        content::StoreLevelForCourseScene(index);
        scenes.LoadNow(index);
        RunFrames(1);
        for (int frame = 0; frame < 300 && SceneLoader::Instance && !SceneLoader::Instance->IsRevealed();
             ++frame)
            RunFrames(1);
        ASSERT_TRUE(SceneLoader::Instance && SceneLoader::Instance->IsRevealed());
        ty::SceneObject& object = ty::SceneObject::Create("Autoplay");
        bot = &object.Add<AutoplayBot>();
        bot->Seed(20);
        if (withPlan) {
            plan = std::make_shared<HazardPlan>();
            bot->AddPlan(plan);
        }
        RunFrames(1);
    }

    // Runs game time, noting where the hips go (every tenth of a second) so hazards can be checked
    // against the figure's real way, not the plan's own idea of it.
    void Play(double seconds) {
        const int frames = int(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            if (i % 6 == 0 && Ragdoll::Instance && Ragdoll::Instance->hips)
                hips.push_back(Ragdoll::Instance->hips->GetTransform().Position());
        }
    }
    // Plays until `done` holds or `seconds` pass; true when it held.
    template <typename Done>
    bool PlayUntil(double seconds, Done done) {
        for (double t = 0.0; t < seconds; t += 0.5) {
            if (done())
                return true;
            Play(0.5);
        }
        return done();
    }

    float DistanceToTheWay(const Vec3& p) const {
        float nearest = 1e9f;
        for (const Vec3& h : hips)
            nearest = std::min(nearest, glm::distance(Vec3(0.0f, h.y, h.z), p));
        return nearest;
    }

    static std::vector<Obstacle*> Hazards() {
        std::vector<Obstacle*> out;
        for (const ty::Ref<ty::Transform>& t : ObstaclePlacement::Instance->spawnedObstacles) {
            if (t)
                out.push_back(t->GetObject().Get<Obstacle>());
        }
        return out;
    }

    static double CoinsPaid() { return content::RunMonitor::Find()->coinsPaid; }
    static int Resets() { return content::RunMonitor::Find()->resets; }

    // The test's own hand on the bot's finger: presses the hazard where a press reaches it and drags it
    // to a world point, the camera first set (by the test) so both show.
    bool DragHazardTo(Obstacle& hazard, const Vec3& to) {
        MapDragController& camera = *MapDragController::Instance;
        camera.SetFollowRagdoll(false);
        camera.zoomSlider->SetValue(0.0f);
        const Vec3 middle = 0.5f * (hazard.GetPosition() + to);
        const Vec3 at = camera.mapCamera->GetTransform().Position();
        camera.SetCameraPosition(Vec3(at.x, middle.y, middle.z));
        RunFrames(2);
        const ty::Camera& view = *ty::Camera::Main();
        PressLook look;
        const Vec3 grips[] = {hazard.GetPosition(), hazard.colliders.empty() || !hazard.colliders[0]
                                                        ? hazard.GetPosition()
                                                        : hazard.colliders[0]->WorldBounds().Center()};
        for (const Vec3& grip : grips) {
            const Vec2 screen(view.WorldToScreen(grip));
            Vec3 onPlane(0.0f);
            if (look.Under(screen).hazard != &hazard ||
                !KestroGames::Tumbleyard::ScreenPointOnCoursePlane(view, screen, onPlane))
                continue;
            const Vec2 target(view.WorldToScreen(to + (onPlane - hazard.GetPosition())));
            return bot->Pointer().Drag(screen, target, 30, 150);
        }
        return false;
    }

    AutoplayBot* bot = nullptr;
    std::shared_ptr<HazardPlan> plan;
    std::vector<Vec3> hips;
};

TEST_F(HazardPlanTest, BuysAndPlacesHazardsAlongTheWayAndRunsHitThem) {
    OpenCourse(0);
    Play(240.0);
    const HazardPlan::Counts& done = plan->Done();
    EXPECT_GE(done.bought, 3);
    EXPECT_GE(done.placed, 3);
    const std::vector<Obstacle*> hazards = Hazards();
    ASSERT_GE(hazards.size(), 3u);
    int hit = 0, waiting = 0, offTheWay = 0;
    for (size_t i = 0; i < hazards.size(); ++i) {
        const Obstacle& h = *hazards[i];
        // The newest may just have been bought and wait at the spawn spot; every other is set down.
        if (h.errorChecking) {
            EXPECT_EQ(i, 0u) << "hazard " << i << " is still in edit mode";
            ++waiting;
            continue;
        }
        offTheWay += DistanceToTheWay(h.GetPosition()) < kNearTheWay ? 0 : 1;
        for (size_t j = i + 1; j < hazards.size(); ++j)
            EXPECT_GE(glm::distance(h.GetPosition(), hazards[j]->GetPosition()), kApart) << i << " on " << j;
        hit += h.LastActionTime() > 0.0f ? 1 : 0;
    }
    // Only a hazard whose placement was refused goes back to where it stood before (the spawn spot), and
    // may stand there for a while; every other stands where the plan let go of it, on the way.
    EXPECT_LE(offTheWay, done.refused) << "hazards off the figure's way that no refusal sent back";
    EXPECT_LT(offTheWay * 4, int(hazards.size())) << "most hazards stand on the way";
    EXPECT_GE(hit, 2) << "runs hit the hazards";
    EXPECT_GT(CoinsPaid(), 20.0) << "the hits paid";
    EXPECT_EQ(content::RunMonitor::Find()->Summary().nanDetected, 0u);
}

TEST_F(HazardPlanTest, RunsEarnMoreWithThePlanThanWithout) {
    OpenCourse(0, false);
    Play(150.0);
    const double without = CoinsPaid() / std::max(1, Resets());
    Restart();
    content::RegisterScenes();
    hips.clear();
    OpenCourse(0);
    Play(150.0);
    const double with = CoinsPaid() / std::max(1, Resets());
    RecordProperty("coinsPerRunWithout", std::to_string(without));
    RecordProperty("coinsPerRunWith", std::to_string(with));
    std::printf("coins per run over 150 s: without the plan %.2f, with it %.2f (%d runs)\n", without, with,
                Resets());
    EXPECT_GT(with, without + 1.0);
}

TEST_F(HazardPlanTest, TheSameSeedBuildsTheSameCourse) {
    auto play = [this] {
        OpenCourse(0);
        Play(120.0);
        std::vector<Vec3> where;
        for (Obstacle* h : Hazards())
            where.push_back(h->GetPosition());
        const HazardPlan::Counts done = plan->Done();
        return std::make_pair(where, std::vector<int>{done.bought, done.placed, done.moved, done.refused});
    };
    const auto first = play();
    Restart();
    content::RegisterScenes();
    const auto second = play();
    ASSERT_FALSE(first.first.empty());
    EXPECT_EQ(first.second, second.second) << "bought, placed, moved, refused";
    ASSERT_EQ(first.first.size(), second.first.size());
    for (size_t i = 0; i < first.first.size(); ++i)
        EXPECT_EQ(first.first[i], second.first[i]) << "hazard " << i;
}

TEST_F(HazardPlanTest, AHazardDraggedFarOffTheWayIsMovedBackOntoIt) {
    OpenCourse(0);
    ASSERT_TRUE(PlayUntil(240.0, [this] { return plan->Done().placed >= 2; }));
    // Not a bomb: one may go off and be gone before the plan gets to it.
    ty::Ref<Obstacle> moved;
    for (Obstacle* h : Hazards()) {
        if (!h->errorChecking && h->ObstacleName != "Bomb") {
            moved = h;
            break;
        }
    }
    ASSERT_TRUE(moved);
    ASSERT_TRUE(PlayUntil(30.0, [this] { return !bot->Pointer().Busy(); }));
    // Up in the sky to the right of the start: the figure never goes there.
    const Vec3 far(0.0f, 17.0f, 6.0f);
    ASSERT_TRUE(DragHazardTo(*moved, far));
    ASSERT_TRUE(PlayUntil(10.0, [this] { return !bot->Pointer().Busy(); }));
    ASSERT_LT(glm::distance(moved->GetPosition(), far), 1.0f) << "the test's drag set it down there";
    ASSERT_GT(DistanceToTheWay(moved->GetPosition()), 4.0f);
    const int movesBefore = plan->Done().moved;
    // Back on the way and let go there (not merely carried past it).
    const bool back = PlayUntil(240.0, [&] {
        return moved && !bot->Pointer().Busy() && !moved->errorChecking &&
               DistanceToTheWay(moved->GetPosition()) < kNearTheWay;
    });
    ASSERT_TRUE(moved) << "the hazard is still on the course";
    Play(1.0);  // the plan looks at how its drop went at its next turn
    EXPECT_TRUE(back) << "still at (" << moved->GetPosition().y << ", " << moved->GetPosition().z << ")";
    EXPECT_GT(plan->Done().moved, movesBefore);
    EXPECT_FALSE(moved->errorChecking);
}

TEST_F(HazardPlanTest, ARefusedPlacementDoesNotStallThePlan) {
    OpenCourse(0);
    ASSERT_TRUE(PlayUntil(240.0, [this] { return plan->Done().placed >= 1 && plan->FirstFreeSpot() >= 0; }));
    // A still block that hazards may not be set down on (a moving part, as the placement sees it) on the
    // next spot; the figure passes through it.
    const Vec3 blocked = plan->Spots()[plan->FirstFreeSpot()];
    ty::SceneObject& block = ty::SceneObject::Create("Block");
    block.SetLayer(ty::Layers::Index("IgnoreRagdoll"));
    block.GetTransform().SetPosition(blocked);
    block.Add<ty::BoxCollider>().SetSize(Vec3(1.6f, 1.2f, 1.2f));
    block.Add<ty::RigidBody>().SetKinematic(true);
    // Money for a few more, so the test need not wait for the hits to pay.
    KestroGames::Player::Instance->ChangeMoney(200.0f, false);
    const int placedBefore = plan->Done().placed;
    ASSERT_TRUE(PlayUntil(120.0, [&] { return plan->Done().refused >= 1; })) << "the placement was refused";
    EXPECT_TRUE(PlayUntil(120.0, [&] { return plan->Done().placed >= placedBefore + 3; }))
        << "placed " << plan->Done().placed - placedBefore << " after the refusal";
    for (Obstacle* h : Hazards()) {
        EXPECT_GT(glm::distance(h->GetPosition(), blocked), HazardPlan::kPlacedTolerance)
            << "a hazard stands on the block";
    }
}

TEST_F(HazardPlanTest, AHazardThatHoldsTheFigureOnTheWayIsMovedAndItsPlaceStaysFreeOfItsKind) {
    OpenCourse(0);
    ASSERT_TRUE(PlayUntil(240.0, [this] { return plan->Done().placed >= 1; }));
    ty::Ref<Obstacle> saw;
    for (Obstacle* h : Hazards()) {
        if (!h->errorChecking && h->ObstacleName == "Saw")
            saw = h;
    }
    ASSERT_TRUE(saw);
    ASSERT_TRUE(PlayUntil(30.0, [this] { return !bot->Pointer().Busy(); }));
    // At the head of the first ramp, just below the platform's edge: the figure dropping off the platform
    // comes to rest against the disc and every run ends there.
    const Vec3 holding(0.0f, 14.3f, -3.45f);
    // The test's own drag may meet the figure passing over the saw; it tries again as a player would.
    for (int attempt = 0; attempt < 5 && glm::distance(saw->GetPosition(), holding) >= 1.0f; ++attempt) {
        ASSERT_TRUE(PlayUntil(30.0, [this] { return !bot->Pointer().Busy(); }));
        if (!DragHazardTo(*saw, holding)) {
            Play(1.0);
            continue;
        }
        ASSERT_TRUE(PlayUntil(10.0, [this] { return !bot->Pointer().Busy(); }));
    }
    ASSERT_LT(glm::distance(saw->GetPosition(), holding), 1.0f);
    const int before = plan->Done().unblocked;
    ASSERT_TRUE(PlayUntil(120.0, [&] { return plan->Done().unblocked > before; }))
        << "the held runs were seen";
    const int heldKind = saw->id;
    Play(120.0);
    // The place is kept from the kind that held the figure; another kind may stand there.
    for (Obstacle* h : Hazards()) {
        if (h->id != heldKind)
            continue;
        EXPECT_GT(glm::distance(h->GetPosition(), holding),
                  HazardPlan::kFreeRadius - HazardPlan::kPlacedTolerance)
            << h->ObstacleName << " stands where a hazard of its kind held the figure";
    }
}

// A kind whose hazard went away by itself is passed over while another kind is in reach, and bought again
// when it is the only kind the wallet can pay.
TEST_F(HazardPlanTest, AVanishedKindIsBoughtOnlyWhenItIsAllTheWalletCanPay) {
    auto priceOf = [](int kind) {
        for (const ty::Ref<KestroGames::Tumbleyard::ObstacleUI>& offer :
             KestroGames::Tumbleyard::ObstacleStore::Instance->obstacleUIs) {
            if (offer && offer->obstacleSettings && offer->obstacleSettings->obstaclePrefab &&
                offer->obstacleSettings->obstaclePrefab->id == kind)
                return offer->currentPrice;
        }
        return -1.0f;
    };
    // The cheapest offer of a kind other than `kind`.
    auto cheapestOtherThan = [](int kind) {
        const KestroGames::Tumbleyard::ObstacleUI* cheapest = nullptr;
        for (const ty::Ref<KestroGames::Tumbleyard::ObstacleUI>& offer :
             KestroGames::Tumbleyard::ObstacleStore::Instance->obstacleUIs) {
            if (offer && offer->obstacleSettings && offer->obstacleSettings->obstaclePrefab &&
                offer->obstacleSettings->obstaclePrefab->id != kind &&
                (!cheapest || offer->currentPrice < cheapest->currentPrice))
                cheapest = offer.Get();
        }
        return cheapest;
    };
    struct Case {
        const char* what;
        bool otherInReach;  // the wallet holds the price of the cheapest other kind
    };
    const Case cases[] = {
        {"only the vanished kind in reach", false},
        {"another kind in reach too", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        content::RegisterScenes();
        hips.clear();
        OpenCourse(0);
        ASSERT_TRUE(PlayUntil(240.0, [this] { return plan->Done().placed >= 1; }));
        ASSERT_TRUE(PlayUntil(30.0, [this] { return !bot->Pointer().Busy(); }));
        // Every hazard goes as a bomb that went off goes; they are of one kind, the one bought first.
        const std::vector<Obstacle*> placed = Hazards();
        ASSERT_FALSE(placed.empty());
        const int vanished = placed[0]->id;
        for (Obstacle* h : placed) {
            ASSERT_EQ(h->id, vanished);
            ObstaclePlacement::Instance->RemoveObstacle(h);
        }
        RunFrames(1);
        ASSERT_TRUE(Hazards().empty());
        // The other kinds cost more, as when the player owns more of them.
        for (const ty::Ref<KestroGames::Tumbleyard::ObstacleUI>& offer :
             KestroGames::Tumbleyard::ObstacleStore::Instance->obstacleUIs) {
            if (!offer || !offer->obstacleSettings || !offer->obstacleSettings->obstaclePrefab ||
                offer->obstacleSettings->obstaclePrefab->id == vanished)
                continue;
            for (int owned = 0; owned < 100 && offer->currentPrice <= priceOf(vanished); ++owned) {
                ++offer->level;
                offer->SetPrice();
            }
        }
        const KestroGames::Tumbleyard::ObstacleUI* other = cheapestOtherThan(vanished);
        ASSERT_NE(other, nullptr);
        ASSERT_LT(priceOf(vanished), other->currentPrice) << "the vanished kind is the cheaper";
        const int otherKind = other->obstacleSettings->obstaclePrefab->id;
        KestroGames::Player& wallet = *KestroGames::Player::Instance;
        const float want = c.otherInReach ? other->currentPrice : priceOf(vanished);
        wallet.ChangeMoney(want - wallet.money, false);
        ASSERT_TRUE(PlayUntil(60.0, [this] { return !Hazards().empty(); })) << "nothing was bought";
        const std::vector<Obstacle*> bought = Hazards();
        ASSERT_EQ(bought.size(), 1u);
        EXPECT_EQ(bought[0]->id, c.otherInReach ? otherKind : vanished);
    }
}

TEST_F(HazardPlanTest, OnAnotherCourseTheSpotsFollowItsRamps) {
    OpenCourse(1);
    const content::CourseLook look = content::LoadCourseLook(1);
    ASSERT_TRUE(PlayUntil(120.0, [this] { return plan->Spots().Count() >= 4; }));
    const auto& spots = plan->Spots();
    // Every spot is over one of this course's ramps or its floor; the first lies just below its start.
    auto toRamp = [&look](const Vec3& p) {
        float nearest = p.y - content::CourseLayout::kFloorTop;
        for (const content::RampLook& ramp : look.ramps) {
            const float tilt = glm::radians(ramp.tilt);
            const Vec2 along(-std::sin(tilt), std::cos(tilt));
            const Vec2 centre(ramp.y, ramp.z);
            const Vec2 q(p.y, p.z);
            const float t = std::clamp(glm::dot(q - centre, along), -0.5f * ramp.length, 0.5f * ramp.length);
            nearest = std::min(nearest, glm::distance(q, centre + t * along));
        }
        return nearest;
    };
    for (int i = 0; i < spots.Count(); ++i)
        EXPECT_LT(toRamp(spots[i]), 2.0f)
            << "spot " << i << " at (" << spots[i].y << ", " << spots[i].z << ")";
    // The start is the figure's feet; its hips stand about a metre higher.
    EXPECT_LT(spots[0].y, look.figureStart.y + 1.0f);
    EXPECT_GT(spots[0].y, look.figureStart.y - 3.0f) << "the first spot is just below the start";
    EXPECT_LT(toRamp(spots[0]), 1.0f);
    EXPECT_GT(spots[0].y, content::CourseLook{}.figureStart.y + 1.0f) << "not the first course's ramps";
}

}  // namespace

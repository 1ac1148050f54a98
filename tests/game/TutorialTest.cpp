// The tutorial on the course's own parts, driven by the placement controller's events and real hazards:
// the finger, the drag demonstration, the placing distance, a second purchase, a course that already
// holds hazards, and the two hints with their close buttons.
#include "game/Tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "content/CourseTutorial.h"
#include "content/PoolTemplates.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiParticleEffect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Template/UiParticlePlayer.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;
using ty::Vec3;

// Builds the tutorial with a placement controller and confetti, then plays the part of the store
// and the player. Tests call Build() first, act through Buy() or by moving a hazard, and run
// frames so that the tutorial can react. Most checks read which parts are shown.
class TutorialTest : public ty::testing::EngineTest {
  protected:
    void AddSystems(ty::Engine& engine) override { engine.AddSystem<ty::UiSystem>(); }

    // The course's tutorial parts, a placement controller and the confetti player; `before` runs once the
    // scene stands and before its first frame.
    void Build(std::function<void()> before = {}) {
        LoadScene([&] {
            ty::Canvas& canvas = ty::Canvas::CreateScreen("Canvas");
            placement = &ty::SceneObject::Create("Placement").Add<ObstaclePlacement>();
            content::ParticlePoolOptions pools;
            pools.coinPoolSize = 1;
            pools.moneyFlightPoolSize = 1;
            pools.interfaceParent = &canvas.GetTransform();
            confetti = content::AddParticlePools(pools).interfaceParticles;
            content::CourseTutorialOptions options;
            options.canvas = &canvas.GetTransform();
            options.confetti = confetti;
            options.placement = placement;
            parts = content::BuildCourseTutorial(options);
            tutorial = parts.tutorial;
            // Copied once the parts exist, so that tests can give hazard positions as offsets from
            // it.
            target = parts.target->Position();
            if (before)
                before();
        });
    }
    // What the placement controller does when the store sells a hazard: raise the purchase with the new
    // hazard, then put it at the front of the course's list.
    Obstacle& Buy(Vec3 at) {
        ty::SceneObject& o = ty::SceneObject::Create("Hazard", &placement->GetTransform());
        o.GetTransform().SetPosition(at);
        Obstacle& hazard = o.Add<Obstacle>();
        // While the event runs, the list does not hold the new hazard yet, so a handler has to
        // take it from the argument and cannot look it up at the front.
        ObstaclePlacement::OnObstacleBought.Raise(&hazard);
        // Newest first: the tests rely on the front being the latest purchase still on the course.
        placement->spawnedObstacles.push_front(&o.GetTransform());
        return hazard;
    }
    // A saved course rebuilt: its hazard joins the list, then the controller says the course is loaded.
    void LoadSavedCourse() {
        ty::SceneObject& o = ty::SceneObject::Create("Saved hazard", &placement->GetTransform());
        o.Add<Obstacle>();
        // No purchase is raised for this hazard, so the tutorial can learn of it only from the
        // list.
        placement->spawnedObstacles.push_back(&o.GetTransform());
        placement->LoadObstacles({}, {});
    }
    // Asks for the whole tree, so a part also counts as hidden when something above it is switched
    // off.
    bool Shown(ty::SceneObject* o) const { return o->IsActiveInTree(); }
    // Finished confetti hides itself, so the active copies are the ones still playing.
    int ConfettiPlaying() const {
        int playing = 0;
        for (size_t i = 0; i < confetti->confettiPool.Size(); ++i)
            playing += confetti->confettiPool.At(i)->GetObject().IsActive() ? 1 : 0;
        return playing;
    }
    // Both halves are needed: the tutorial has marked itself as played and has switched its own
    // object off.
    bool Ended() const { return tutorial->tutorialPlayed && !tutorial->GetObject().IsActive(); }
    void ExpectAllHidden() const {
        EXPECT_FALSE(Shown(parts.finger));
        EXPECT_FALSE(Shown(parts.hand));
        EXPECT_FALSE(Shown(parts.followHint));
        EXPECT_FALSE(Shown(parts.zoomHint));
    }
    // Runs frame by frame until the hand, hidden in between, shows again: where it stands in that frame
    // (none within 5 s). The frame it shows in already moves it 1/60 of the way.
    std::optional<Vec3> RunUntilTheHandComesBack() {
        // If the hand is shown at the call, the demonstration under way is passed over and the
        // next one counts. If it is already hidden, the first frame that shows it is the answer.
        bool hidden = !Shown(parts.hand);
        for (int frame = 0; frame < 5 * 60; ++frame) {
            RunFrames(1);
            if (!Shown(parts.hand))
                hidden = true;
            else if (hidden)
                return parts.hand->GetTransform().Position();
        }
        return std::nullopt;
    }
    // Places a hazard on the target and runs until the follow hint shows.
    void PlaceAndReachTheHints() {
        RunFrames(1);
        // Bought right on the target, at distance 0, so the hazard counts as placed without being
        // dragged.
        Buy(target);
        RunSeconds(0.55);
        ASSERT_TRUE(Shown(parts.followHint));
    }

    // Each Build() sets these anew, so a test that builds once per case must not carry pointers
    // from one case into the next.
    ObstaclePlacement* placement = nullptr;
    KestroGames::UiParticlePlayer* confetti = nullptr;
    content::CourseTutorial parts;
    Tutorial* tutorial = nullptr;
    Vec3 target{0.0f};
};

TEST_F(TutorialTest, AnEmptyCourseShowsTheFingerHalfASecondAfterTheStart) {
    Build();
    RunFrames(1);
    ExpectAllHidden();
    // The checks fall at about 0.4 and 0.6 s, on either side of the half second.
    RunSeconds(0.4);
    EXPECT_FALSE(Shown(parts.finger));
    RunSeconds(0.2);
    EXPECT_TRUE(Shown(parts.finger));
    EXPECT_FALSE(Shown(parts.hand));
    EXPECT_FALSE(tutorial->tutorialPlayed);
    EXPECT_EQ(tutorial->currentStep, Tutorial::TutorialSteps::buyAndPlace);
}

// The tutorial has two occasions to notice hazards: its own start, and the notice that the saved
// course is loaded. The second case lets the finger appear first, so ending must also take away
// what is already on screen.
TEST_F(TutorialTest, ACourseThatHoldsHazardsEndsTheTutorial) {
    const struct {
        const char* name;
        bool atStart;  // the hazards are there before the first frame; otherwise the saved course loads later
    } cases[] = {{"at start", true}, {"once the saved course is rebuilt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build([&] {
            if (c.atStart)
                Buy({0.0f, 5.0f, 5.0f});
        });
        RunSeconds(1.0);
        if (!c.atStart) {
            EXPECT_TRUE(Shown(parts.finger));
            LoadSavedCourse();
        }
        RunFrames(1);
        EXPECT_TRUE(Ended());
        ExpectAllHidden();
        // Longer than the half second before the finger shows, so a finger still waiting to appear
        // would be caught here.
        RunSeconds(1.0);
        EXPECT_FALSE(Shown(parts.finger)) << "nothing comes back";
    }
}

// The notice that a course was loaded is not enough to end the tutorial; the list has to hold a
// hazard as well.
TEST_F(TutorialTest, ALoadedCourseWithoutHazardsKeepsTheTutorialGoing) {
    Build();
    RunSeconds(1.0);
    placement->LoadObstacles({}, {});
    RunFrames(1);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(Shown(parts.finger));
}

TEST_F(TutorialTest, APurchaseHidesTheFingerAndTheHandShowsTheDragAgainAndAgain) {
    Build();
    RunSeconds(1.0);
    // This offset is 5 units long, far outside the half unit that counts as placed, so the
    // demonstrations go on.
    const Vec3 bought = target + Vec3(0.0f, -3.0f, 4.0f);
    Buy(bought);
    RunFrames(1);
    EXPECT_FALSE(Shown(parts.finger));
    ASSERT_TRUE(Shown(parts.hand));
    const Vec3 start = parts.hand->GetTransform().Position();
    // The hand has already moved for one frame, 1/60 of 5 units or about 0.08, so the start is
    // compared with some tolerance.
    EXPECT_LT(glm::distance(start, bought), 0.2f) << "the hand starts at the hazard";
    RunSeconds(0.5);
    const Vec3 halfway = parts.hand->GetTransform().Position();
    EXPECT_LT(glm::distance(halfway, target), glm::distance(start, target));
    // Together with the first frame and the half second before, this passes one second, the time
    // the hand takes to reach the target.
    RunSeconds(0.52);
    EXPECT_FALSE(Shown(parts.hand)) << "hidden once it arrived";
    RunSeconds(0.9);
    EXPECT_FALSE(Shown(parts.hand)) << "the pause between demonstrations";
    const std::optional<Vec3> again = RunUntilTheHandComesBack();
    ASSERT_TRUE(again);
    EXPECT_LT(glm::distance(*again, bought), 0.2f) << "back at the hazard";
    EXPECT_EQ(ConfettiPlaying(), 0);
}

// The limit itself is outside: 0.49 is placed and 0.5 is not.
TEST_F(TutorialTest, AHazardWithinHalfAUnitOfTheTargetIsPlaced) {
    const struct {
        float distance;
        bool placed;
    } cases[] = {{0.0f, true}, {0.4f, true}, {0.49f, true}, {0.5f, false}, {0.6f, false}, {3.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Build();
        RunFrames(1);
        // Bought 5 units above the target, so that the purchase alone places nothing and the
        // position set below decides the case.
        Obstacle& hazard = Buy(target + Vec3(0.0f, 5.0f, 0.0f));
        RunSeconds(0.3);
        // The player drops it where the case says.
        hazard.GetTransform().SetPosition(target + Vec3(0.0f, 0.0f, c.distance));
        RunFrames(1);
        EXPECT_EQ(ConfettiPlaying(), c.placed ? 1 : 0);
        EXPECT_EQ(tutorial->currentStep,
                  c.placed ? Tutorial::TutorialSteps::camera : Tutorial::TutorialSteps::buyAndPlace);
        // Well past the 0.55 s in which a placed hazard brings up the follow hint and well short
        // of the 8 s it stays, so the hint tells the two outcomes apart.
        RunSeconds(3.0);
        EXPECT_EQ(Shown(parts.followHint), c.placed);
        if (c.placed) {
            EXPECT_FALSE(Shown(parts.hand)) << "no more demonstrations";
        }
    }
}

// The second purchase comes 0.3 s into a demonstration that takes one second. The two hazards are
// about 9.2 units apart, so a tolerance of 0.2 shows clearly which one the hand starts from.
TEST_F(TutorialTest, ASecondPurchaseMakesTheNextDemonstrationStartFromIt) {
    Build();
    RunFrames(1);
    const Vec3 first = target + Vec3(0.0f, -3.0f, 4.0f);
    const Vec3 second = target + Vec3(0.0f, 4.0f, -2.0f);
    Buy(first);
    RunSeconds(0.3);
    Buy(second);
    // Despite its name, this field follows the latest purchase: after two of them it refers to the
    // second hazard, which is also the front of the list.
    EXPECT_EQ(tutorial->firstBoughtObstacle.Get(), placement->spawnedObstacles.front().Get());
    const std::optional<Vec3> next = RunUntilTheHandComesBack();
    ASSERT_TRUE(next) << "no second demonstration";
    EXPECT_LT(glm::distance(*next, second), 0.2f);
}

// The two hints are closed or left alone independently, which gives four cases. The zoom hint has
// its own full 8 s, counted from when it appears, so closing the follow hint early does not
// shorten it.
TEST_F(TutorialTest, AHintStaysEightSecondsUnlessItsCloseButtonHidesItFirst) {
    const struct {
        const char* name;
        bool closeFollow;
        bool closeZoom;
    } cases[] = {
        {"both wait", false, false},
        {"follow closed", true, false},
        {"zoom closed", false, true},
        {"both closed", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        PlaceAndReachTheHints();
        EXPECT_FALSE(Shown(parts.zoomHint));
        if (c.closeFollow) {
            RunSeconds(1.0);
            parts.closeFollowHint->Click();
            RunFrames(1);
        } else {
            // The follow hint has been up for a moment already, so 7.8 s stays just inside its
            // time and the further 0.3 s goes past it.
            RunSeconds(7.8);
            EXPECT_TRUE(Shown(parts.followHint)) << "still within its 8 s";
            RunSeconds(0.3);
        }
        EXPECT_FALSE(Shown(parts.followHint));
        ASSERT_TRUE(Shown(parts.zoomHint)) << "the zoom hint follows at once";
        if (c.closeZoom) {
            RunSeconds(1.0);
            parts.closeZoomHint->Click();
            RunFrames(1);
        } else {
            RunSeconds(7.8);
            EXPECT_TRUE(Shown(parts.zoomHint));
            EXPECT_FALSE(Ended());
            RunSeconds(0.3);
        }
        EXPECT_TRUE(Ended());
        ExpectAllHidden();
    }
}

TEST_F(TutorialTest, EachHintsTextFitsItsPanelBesideItsCloseButton) {
    Build();
    for (ty::SceneObject* hint : {parts.followHint, parts.zoomHint}) {
        SCOPED_TRACE(hint->Name());
        const ty::TextLabel* text = hint->FindInChildren<ty::TextLabel>(true);
        ASSERT_NE(text, nullptr);
        // This is the rectangle of the label itself, not of the whole hint.
        const ty::UiRect& box = *text->GetObject().Get<ty::UiRect>();
        const ty::Vec2 needed = text->PreferredSize();
        // An empty text would fit any box, so a height above zero shows that there is something to
        // measure.
        EXPECT_GT(needed.y, 0.0f);
        EXPECT_LE(needed.y, box.Size().y) << "the text runs out of its panel";
        EXPECT_LE(needed.x, box.Size().x);
    }
}

// The removed hazard is the newest and so the one being demonstrated. When it goes, the tutorial
// has to turn to the front of what is left in the list, here the first purchase.
TEST_F(TutorialTest, AHazardTakenOffTheCourseHandsTheDemonstrationToTheNewestLeft) {
    Build();
    RunFrames(1);
    const Vec3 kept = target + Vec3(0.0f, -3.0f, 4.0f);
    Buy(kept);
    Obstacle& gone = Buy(target + Vec3(0.0f, 4.0f, -2.0f));
    // Taken off the list before it is destroyed, so that the front is already the kept hazard when
    // the tutorial looks for a replacement.
    placement->spawnedObstacles.pop_front();
    ty::Destroy(gone.GetObject());
    RunFrames(1);  // the demonstration under way started from it, before it went at the frame's end
    const std::optional<Vec3> next = RunUntilTheHandComesBack();
    ASSERT_TRUE(next) << "no demonstration after the hazard went";
    EXPECT_LT(glm::distance(*next, kept), 0.2f);
}

}  // namespace

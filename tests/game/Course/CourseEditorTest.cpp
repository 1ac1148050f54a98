// The course editor end to end on the first course, through scripted pointer input on the real store strip
// and the hazards' own colliders, in real physics: what the store charges, how a hazard is picked up,
// dragged, refused, put back and deleted, and what the course save gets and gives back.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "tests/game/Course/CourseEditorFixture.h"

namespace course_editor_testing {
namespace {

using Snapshot = ObstaclePlacement::ObstacleSnapshot;

// The cast drops any fraction, so this matches a label only for prices that are already whole, as
// the ones passed in here are.
std::string PriceText(float price) {
    return std::to_string(int(price));
}

// ---- the store ----

TEST_F(CourseEditorTest, ANewPlayerStartsOnAnEmptyCourseAndCanAffordAFirstHazard) {
    EXPECT_TRUE(Placement().spawnedObstacles.empty());
    EXPECT_EQ(Store().obstacleUIs.size(), Store().obstacleSettings.size()) << "one offer per catalogue entry";
    // The wallet is left untouched here, because the starting money itself is under test: it has
    // to enable at least one button.
    int affordable = 0;
    for (const ty::Ref<ObstacleUI>& offer : Store().obstacleUIs)
        affordable += offer->buyButton->IsInteractable() ? 1 : 0;
    EXPECT_GT(affordable, 0);
}

TEST_F(CourseEditorTest, PricesGrowWithEveryPurchaseAndFollowTheSavedCourseAfterARestart) {
    // Each price is base times multiplier to the power of the level, rounded to a whole number.
    // afterRestart is the price of the fifth purchase: 50 x 2^4 = 800.
    const struct {
        float base, multiplier;
        std::vector<float> purchases;
        float afterRestart;
    } cases[] = {
        {50.0f, 2.0f, {50, 100, 200, 400}, 800},
        // 337.5 goes to the even 338; 506.25 to 506.
        {100.0f, 1.5f, {100, 150, 225, 338}, 506},
        {10.0f, 1.0f, {10, 10, 10, 10}, 10},
        {0.0f, 3.0f, {0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "base " << c.base << " x " << c.multiplier);
        RestartGame();
        Reprice("saw", c.base, c.multiplier);
        // More than any row spends (the dearest, 100 x 1.5, takes 813 in all), so a refused
        // purchase can't be mistaken for a wrong price.
        SetMoney(10000.0f);
        ObstacleUI& saw = Offer("saw");
        for (float price : c.purchases) {
            EXPECT_EQ(saw.currentPrice, price);
            EXPECT_EQ(saw.priceText->Text(), PriceText(price));
            const float before = Wallet().money;
            // The hazards bought earlier are still waiting unplaced. That doesn't block the next
            // purchase, since only a drag in progress does.
            TapOffer(saw);
            // Exact comparison is fine: these are whole numbers small enough for a float to hold
            // without rounding.
            EXPECT_EQ(before - Wallet().money, price);
        }
        EXPECT_EQ(Placement().spawnedObstacles.size(), c.purchases.size());
        const Snapshot saved = Placement().SaveObstacles();

        RestartGame();
        // The snapshot holds only ids and positions, so the test prices have to be set again on
        // the restarted course before it is loaded.
        Reprice("saw", c.base, c.multiplier);
        Placement().LoadObstacles(saved.first, saved.second);
        // The offer is looked up anew, because the reference taken above belongs to the course
        // before the restart. Its level comes from the number of saws loaded.
        EXPECT_EQ(Offer("saw").level, int(c.purchases.size()));
        EXPECT_EQ(Offer("saw").currentPrice, c.afterRestart);
        EXPECT_EQ(Offer("saw").priceText->Text(), PriceText(c.afterRestart));
    }
}

TEST_F(CourseEditorTest, AnOfferIsPressableExactlyWhenTheWalletHoldsItsPriceAndAtOnceWhenItRisesPastIt) {
    Reprice("saw", 30.0f, 1.5f);
    ObstacleUI& saw = Offer("saw");
    // 29.5 and the 0.5 added below are exact in binary, so the wallet reaches exactly 30 and the
    // test hits the boundary itself, not a value near it.
    SetMoney(29.5f);
    EXPECT_FALSE(saw.buyButton->IsInteractable());
    // Tapping the disabled button has to leave both the course and the wallet as they were.
    TapOffer(saw);
    EXPECT_TRUE(Placement().spawnedObstacles.empty());
    EXPECT_EQ(Wallet().money, 29.5f);

    Wallet().ChangeMoney(0.5f, false);  // exactly the price, and no frame in between
    EXPECT_TRUE(saw.buyButton->IsInteractable());
    TapOffer(saw);
    EXPECT_EQ(Placement().spawnedObstacles.size(), 1u);
    EXPECT_EQ(Wallet().money, 0.0f);
    EXPECT_EQ(saw.level, 1);
    EXPECT_FALSE(saw.buyButton->IsInteractable()) << "the next one costs 45";
}

TEST_F(CourseEditorTest, APurchaseWhileAHazardIsDraggedChargesNothingAndCountsNothing) {
    SetMoney(1000.0f);
    TapOffer(Offer("saw"));
    Obstacle& saw = Newest();
    const Vec3 at = saw.GetPosition();
    // This leaves the pointer down, so the saw stays in hand until Release near the end of the
    // test.
    PressAndDrag(at, at + Vec3(0, 1, 1), 5);
    ASSERT_TRUE(Placement().isDraggingObstacle);
    for (const ty::Ref<ObstacleUI>& offer : Store().obstacleUIs)
        EXPECT_FALSE(offer->buyButton->IsInteractable()) << offer->obstacleSettings->name;

    // Counting starts after the saw was bought and picked up, so only the hammer requests below
    // are seen.
    EventCounts events;
    const float money = Wallet().money;
    ObstacleUI& hammer = Offer("hammer");
    hammer.BuyObstacle();  // a press that arrives anyway
    EXPECT_EQ(Wallet().money, money);
    EXPECT_EQ(hammer.level, 0);
    EXPECT_EQ(Placement().spawnedObstacles.size(), 1u);
    // The controller itself hears the request and makes nothing.
    EXPECT_EQ(Placement().BuyObstacle(*hammer.obstacleSettings->obstaclePrefab), nullptr);
    // Two requests were made but one raise is expected: the offer's own BuyObstacle has to stop
    // before it reaches the controller, and only the direct call gets that far.
    EXPECT_EQ(events.buy, 1);
    EXPECT_EQ(events.bought, 0);
    EXPECT_EQ(Placement().spawnedObstacles.size(), 1u);

    Release();
    EXPECT_TRUE(hammer.buyButton->IsInteractable()) << "pressable again once the hazard is down";
}

TEST_F(CourseEditorTest, TheStripScrollsOnlyWhileThePointerIsInsideIt) {
    KestroGames::Tumbleyard::CustomScrollRect& list = *Store().customScrollRect;
    const ty::Rect strip = list.Get<ty::UiRect>()->ScreenRect();
    const float start = list.NormalizedPosition().x;
    // The press starts 40 pixels inside the right edge, leaving room for the 200-pixel pull to the
    // left to stay within the strip.
    const Vec2 from(strip.max.x - 40.0f, strip.Center().y);
    Input().PressAt(from);
    RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        Input().MoveTo(from - Vec2(20.0f * float(i), 0.0f));
        RunFrames(1);
    }
    const float scrolled = list.NormalizedPosition().x;
    EXPECT_GT(scrolled, start) << "dragging the row to the left shows what lies to the right";
    // Up and out of the strip, and further left: the list stays where it was.
    for (int i = 1; i <= 10; ++i) {
        // The first step is already 30 pixels above the strip's top edge. The leftward motion goes
        // on from where the first loop ended, so a list that still followed the pointer would
        // scroll further.
        Input().MoveTo(Vec2(from.x - 200.0f - 20.0f * float(i), strip.max.y + 30.0f * float(i)));
        RunFrames(1);
    }
    EXPECT_EQ(list.NormalizedPosition().x, scrolled);
    Release();
}

// ---- moving ----

TEST_F(CourseEditorTest, APurchaseWaitsAtAFreeSpotAndAPressOnItStartsADragThatPlacesItOnRelease) {
    SetMoney(1000.0f);
    // Created before the purchase, so the totals below cover the purchase, the drag and the
    // release together.
    EventCounts events;
    TapOffer(Offer("saw"));
    EXPECT_EQ(events.buy, 1);
    EXPECT_EQ(events.bought, 1);
    Obstacle& saw = Newest();
    EXPECT_EQ(Placement().selectedObstacle.Get(), &saw);
    EXPECT_FALSE(Placement().isDraggingObstacle) << "a bought hazard waits until it is pressed";
    EXPECT_TRUE(saw.errorChecking) << "it waits in edit mode";
    EXPECT_EQ(saw.GetPosition().x, 0.0f);
    // The hazard takes a free spot near the spawn position, not necessarily the position itself,
    // so only closeness is checked.
    EXPECT_LT(glm::distance(saw.GetPosition(), Store().GetWorldSpawnPosition()), 3.0f);

    const Vec3 at = saw.GetPosition();
    // The hazard trails the pointer at a limited speed, and the 40 held frames give it time to
    // arrive before the release fixes its place.
    PressAndDrag(at, at + Vec3(0, 2, 1), 10, 40);
    EXPECT_TRUE(Placement().isDraggingObstacle);
    EXPECT_EQ(events.move, 1);
    EXPECT_GE(events.draggingOn, 1);
    EXPECT_TRUE(Placement().deleteObstacleButton->GetObject().IsActive()) << "shown during a drag";
    Release();
    EXPECT_FALSE(Placement().isDraggingObstacle);
    EXPECT_EQ(events.draggingOff, 2);
    EXPECT_FALSE(Placement().deleteObstacleButton->GetObject().IsActive());
    // Placing ends edit mode: error checking stops, the object is on the Obstacle layer and
    // nothing stays selected.
    EXPECT_FALSE(saw.errorChecking);
    EXPECT_EQ(saw.GetObject().Layer(), ty::Layers::Index("Obstacle"));
    EXPECT_NEAR(glm::distance(saw.GetPosition(), at + Vec3(0, 2, 1)), 0.0f, 0.02f);
    EXPECT_FALSE(Placement().selectedObstacle);
}

TEST_F(CourseEditorTest, ADraggedHazardNeverMovesFasterThanLerpSpeedAndArrives) {
    SetMoney(1000.0f);
    TapOffer(Offer("saw"));
    Obstacle& saw = Newest();
    const Vec3 at = saw.GetPosition();
    const Vec3 goal = at + Vec3(0.0f, 5.0f, 3.0f);
    // The press gets a frame of its own so that the drag has begun at the hazard before the
    // pointer jumps to the goal.
    Input().PressAt(OnScreen(at));
    RunFrames(1);
    Input().MoveTo(OnScreen(goal));  // in one frame
    // The furthest the hazard may travel in one frame. The small slack in the check below only
    // absorbs float rounding.
    const float step = Placement().lerpSpeed * kFrame;
    Vec3 last = saw.GetPosition();
    int frames = 0;
    // The 200-frame limit keeps a hazard that never arrives from hanging the test; the distance
    // check after the loop then fails instead.
    for (; frames < 200 && glm::distance(last, goal) > 1e-3f; ++frames) {
        RunFrames(1);
        const Vec3 now = saw.GetPosition();
        EXPECT_LE(glm::distance(now, last), step + 1e-4f) << "frame " << frames;
        EXPECT_EQ(now.x, 0.0f);
        last = now;
    }
    EXPECT_LT(glm::distance(last, goal), 0.01f) << "it gets there";
    // The path is sqrt(5² + 3²), about 5.83 m. Dividing by the step and dropping the fraction
    // gives a lower bound that still holds though the loop stops a millimetre short.
    EXPECT_GE(frames, int(glm::distance(at, goal) / step)) << "and not sooner than the speed allows";
    Release();
}

TEST_F(CourseEditorTest, APressThroughTheStoreStripDoesNotPickAHazardUp) {
    SetMoney(1000.0f);
    Obstacle& saw = BuyAndPlace("saw", Vec3(0, 1, 0));
    SetMoney(0.0f);  // so the offer under the finger sells nothing either
    const ty::Rect strip = Store().customScrollRect->Get<ty::UiRect>()->ScreenRect();
    // The second row is the control: the same press on the same hazard picks it up once the strip
    // is no longer in front, so the first row fails to pick up because of the strip alone.
    const struct {
        Vec2 screen;
        bool picked;
    } cases[] = {
        {strip.Center(), false},
        {Vec2(strip.Center().x, strip.max.y + 300.0f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.screen.x << ", " << c.screen.y);
        // The camera moves and the hazard stays, so it can be shown behind the strip without being
        // dragged there.
        AimCamera(saw.GetPosition(), c.screen);
        RunFrames(1);
        // Made anew for each row, so the move count starts at zero; its destructor takes the
        // listeners off before the next row.
        EventCounts events;
        Input().PressAt(OnScreen(saw.GetPosition()));
        RunFrames(1);
        EXPECT_EQ(Placement().isDraggingObstacle, c.picked);
        EXPECT_EQ(events.move, c.picked ? 1 : 0);
        Release();
    }
}

TEST_F(CourseEditorTest, ADropInErrorIsRefusedTintedAndShakenAndTheHazardGoesBackWhereTheDragBegan) {
    // Each pair meets through one side's moving part: the spring's top plate is a kinematic body.
    const struct {
        const char* dragged;
        Vec3 draggedGrip;
        const char* standing;
        Vec3 standingGrip;
    } cases[] = {
        {"spring", SpringGrip(), "saw", Vec3(0.0f)},
        {"saw", Vec3(0.0f), "spring", SpringGrip()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dragged << " onto " << c.standing);
        RestartGame();
        SetMoney(1000.0f);
        // Moved 2.5 m up and 2 m along z from where it appeared, which clears the spawn area for
        // the hazard bought next.
        Obstacle& standing = BuyAndPlace(c.standing, Vec3(0, 2.5f, -2), c.standingGrip);
        TapOffer(Offer(c.dragged));
        Obstacle& dragged = Newest();
        // The refused drop has to return here. The grip is added to both ends of the drag, so it
        // cancels out and the dragged origin is sent to 0.1 m above the standing one's.
        const Vec3 start = dragged.GetPosition();
        // The dragged hazard's middle onto the top of the standing one's.
        PressAndDrag(start + c.draggedGrip, standing.GetPosition() + c.draggedGrip + Vec3(0, 0.1f, 0), 10,
                     40);
        ASSERT_TRUE(Placement().isDraggingObstacle);
        // The held frames before this let the hazard reach the other one and physics report the
        // contact; checked sooner, the error might not be set yet.
        EXPECT_TRUE(dragged.error);
        EXPECT_TRUE(Placement().isShaking);
        ASSERT_FALSE(dragged.meshRenderer.empty());
        EXPECT_EQ(dragged.meshRenderer[0]->Materials()[0], Placement().errorMaterial);
        Release();
        EXPECT_FALSE(Placement().isDraggingObstacle);
        // Compared exactly, because the hazard is to be put back at the stored start and not
        // merely near it.
        EXPECT_EQ(dragged.GetPosition(), start);
        EXPECT_FALSE(dragged.errorChecking) << "put back, and placed there";
        EXPECT_NE(dragged.meshRenderer[0]->Materials()[0], Placement().errorMaterial);
        EXPECT_EQ(Placement().spawnedObstacles.size(), 2u);
    }
}

// ---- deleting ----

TEST_F(CourseEditorTest, TheDeleteAreaPaysBackHalfTheRoundedFirstPriceAndNeverTakesTheLastHazard) {
    const struct {
        const char* name;
        int hazards;
        bool deleted;
    } cases[] = {
        {"one hazard stays", 1, false},
        {"one of two goes", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartGame();
        // 25, then 37.5 paid as 38; a deletion pays 12.5 back whichever it is.
        Reprice("saw", 25.0f, 1.5f);
        SetMoney(1000.0f);
        for (int i = 0; i < c.hazards; ++i)
            BuyAndPlace("saw", Vec3(0.0f, 1.5f * float(i), 0.0f));
        Obstacle& newest = Newest();
        // The Ref turns null when the hazard is destroyed, which makes it the thing to check after
        // the release; the plain reference must not be used once the hazard is gone.
        const ty::Ref<Obstacle> kept = &newest;
        const float money = Wallet().money;
        const ty::Rect area = Placement().deleteObstacleButton->ScreenRect();
        PressAndDragTo(newest.GetPosition(), area.Center(), 10, 5);
        // The pointer is at the area's centre in both rows, yet the flag stays false when this is
        // the only hazard, and that is what spares it.
        EXPECT_EQ(Placement().overDeleteArea, c.deleted);
        // The label rounds the 12.5 up to 13, while the wallet below receives the unrounded 12.5.
        EXPECT_EQ(Placement().deleteText->Text(), "+ 13");
        Release();
        EXPECT_EQ(Placement().spawnedObstacles.size(), size_t(c.hazards - (c.deleted ? 1 : 0)));
        EXPECT_EQ(Wallet().money - money, c.deleted ? 12.5f : 0.0f);
        EXPECT_EQ(log_->Contains("Delete Obstacle"), c.deleted);
        // Destruction takes effect by the end of a frame, so the Ref is read only after one has
        // run.
        RunFrames(1);
        EXPECT_EQ(!kept, c.deleted);
    }
}

TEST_F(CourseEditorTest, ReleasingOverTheDeleteAreaWhileInErrorDeletes) {
    SetMoney(1000.0f);
    Obstacle& saw = BuyAndPlace("saw", Vec3(0, 1, 0));
    const ty::Rect area = Placement().deleteObstacleButton->ScreenRect();
    // Puts the placed saw behind the delete area, so that one pointer position is both over the
    // area and on top of another hazard.
    AimCamera(saw.GetPosition(), area.Center());
    RunFrames(1);
    TapOffer(Offer("spring"));
    Obstacle& spring = Newest();
    // The same grip offset at both ends makes the spring's origin land on the saw's, a sure
    // overlap.
    PressAndDragTo(spring.GetPosition() + SpringGrip(), OnScreen(saw.GetPosition() + SpringGrip()), 10, 30);
    EXPECT_TRUE(spring.error);
    EXPECT_TRUE(Placement().overDeleteArea);
    const float money = Wallet().money;
    // Worked out before the release, since the spring and its id are gone afterwards.
    const float refund = 0.5f * Store().GetObstaclePrice(spring.id);
    Release();
    EXPECT_EQ(Placement().spawnedObstacles.size(), 1u);
    // With two hazards on the course the deletion is allowed, and the survivor has to be the saw,
    // not the spring dropped on it.
    EXPECT_EQ(Placement().spawnedObstacles.front().Get(), &saw.GetTransform());
    EXPECT_EQ(Wallet().money - money, refund);
}

// ---- saving and loading ----

TEST_F(CourseEditorTest, ASaveRightAfterAPurchaseKeepsTheWaitingHazardAtItsSpawnSpotPlacedAfterARestart) {
    SetMoney(1000.0f);
    TapOffer(Offer("saw"));
    const Vec3 waiting = Newest().GetPosition();
    // Taken while the saw is still selected and in edit mode. The snapshot doesn't carry that
    // state, so the loaded saw comes back as a placed one.
    const Snapshot saved = Placement().SaveObstacles();
    ASSERT_EQ(saved.first.size(), 1u);
    EXPECT_EQ(saved.second[0], (KestroGames::SerializableVector3{waiting.x, waiting.y, waiting.z}));

    RestartGame();
    Placement().LoadObstacles(saved.first, saved.second);
    ASSERT_EQ(Placement().spawnedObstacles.size(), 1u);
    Obstacle& loaded = Newest();
    EXPECT_EQ(loaded.GetPosition(), waiting);
    EXPECT_FALSE(loaded.errorChecking);
    EXPECT_EQ(loaded.GetObject().Layer(), ty::Layers::Index("Obstacle"));
    EXPECT_FALSE(Placement().selectedObstacle);
}

TEST_F(CourseEditorTest, OrderAndIdsSurviveASaveAndALoadAndRotationsReturnToTheTemplates) {
    SetMoney(1000.0f);
    BuyAndPlace("saw", Vec3(0, 2, -2));
    Obstacle& hammer = BuyAndPlace("hammer", Vec3(0, -2, 2), Vec3(0, 1.0f, 0));
    BuyAndPlace("piston", Vec3(0, 2, 2), Vec3(0, 0.5f, 0));
    // Turned away from its template on purpose: the snapshot has no rotations, so the loaded
    // hammer has to show the template's again.
    hammer.GetTransform().SetRotation(ty::AngleAxis(40.0f, Vec3(1, 0, 0)));
    const Snapshot saved = Placement().SaveObstacles();
    ASSERT_EQ(saved.first.size(), Placement().spawnedObstacles.size());

    RestartGame();
    EventCounts events;
    Placement().LoadObstacles(saved.first, saved.second);
    EXPECT_EQ(events.loaded, 1);
    const Snapshot again = Placement().SaveObstacles();
    // Vectors compare element by element, so order counts. New purchases sit at the front of the
    // list, and a load that pushed each saved hazard to the front in turn would come out reversed.
    EXPECT_EQ(again.first, saved.first);
    EXPECT_EQ(again.second, saved.second);
    for (const ty::Ref<ty::Transform>& t : Placement().spawnedObstacles) {
        const Obstacle& o = *t->GetObject().Get<Obstacle>();
        // The saved id is not an index: the store turns it into a catalogue position, whose prefab
        // gives the expected rotation.
        const Obstacle& kind =
            *Store().obstacleSettings[size_t(Store().GetObstacleWithId(o.id))]->obstaclePrefab;
        EXPECT_EQ(t->Rotation(), kind.GetTransform().Rotation()) << o.ObstacleName;
    }
}

TEST_F(CourseEditorTest, ASavedCourseThatCannotBeUsedIsNamedInTheLogAndTheRestIsBuilt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const KestroGames::SerializableVector3 sky{0.0f, 28.0f, 10.0f};
    // A bad entry costs only itself. Ids {2, 99} build one hazard, and two ids with one position
    // also build one; a NaN or a coordinate of a million builds none.
    const struct {
        const char* name;
        std::vector<int> ids;
        std::vector<KestroGames::SerializableVector3> positions;
        size_t built;
        const char* logged;
    } cases[] = {
        {"unknown id", {2, 99}, {sky, {0, 30, 12}}, 1, "Obstacle with id 99 not found"},
        {"fewer positions", {2, 2}, {sky}, 1, "lists 2 hazards but 1 positions"},
        {"not a number", {2}, {{0, nan, 3}}, 0, "is not a place on the course"},
        {"far away", {2}, {{0, 5, 1e6f}}, 0, "is not a place on the course"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestartGame();
        // Created after the restart, so reopening the course isn't counted and the single raise
        // belongs to the load below.
        EventCounts events;
        Placement().LoadObstacles(c.ids, c.positions);
        EXPECT_EQ(Placement().spawnedObstacles.size(), c.built);
        EXPECT_TRUE(log_->Contains(c.logged));
        EXPECT_EQ(events.loaded, 1) << "the course is loaded all the same";
    }
    // An id the store doesn't know has a price of zero instead of failing.
    EXPECT_EQ(Store().GetObstaclePrice(99), 0.0f);
}

// ---- the camera and the catcher ----

TEST_F(CourseEditorTest, PlacingLowerThanEverLowersTheCatchersHeightAndNothingRaisesIt) {
    SetMoney(1000.0f);
    MapDragController& camera = *MapDragController::Instance;
    // Lowering the view first makes the purchase appear low down, so a drag of 1 m is enough to go
    // below the recorded minimum.
    camera.SetCameraPosition(Vec3(-30.0f, -8.0f, 10.0f));
    RunFrames(1);
    const float before = camera.minYposition;
    Obstacle& low = BuyAndPlace("saw", Vec3(0, -1, 0));
    // If the saw weren't below the old minimum, the equality checks after this would say nothing
    // about lowering it.
    ASSERT_LT(low.GetPosition().y, before);
    EXPECT_EQ(camera.minYposition, low.GetPosition().y);
    EXPECT_EQ(Placement().minYposition, low.GetPosition().y);
    // The second saw ends up above the first, so the minimum must still be the first one's height.
    BuyAndPlace("saw", Vec3(0, 2, 0));
    EXPECT_EQ(camera.minYposition, low.GetPosition().y);
}

TEST_F(CourseEditorTest, TheCameraFollowsADraggedHazardOnlyWhileThePointerIsOutsideTheDragArea) {
    SetMoney(1000.0f);
    Obstacle& saw = BuyAndPlace("saw", Vec3(0, 1, 0));
    MapDragController& camera = *MapDragController::Instance;
    const ty::Rect strip = Store().customScrollRect->Get<ty::UiRect>()->ScreenRect();
    PressAndDrag(saw.GetPosition(), saw.GetPosition() + Vec3(0, 1, 0), 5, 5);
    // Read with the pointer held still in the drag area; five more frames must leave the camera
    // exactly here.
    const Vec3 inside = camera.mapCamera->GetTransform().Position();
    RunFrames(5);
    EXPECT_EQ(camera.mapCamera->GetTransform().Position(), inside) << "no pan during a drag";
    // The strip lies outside the drag area and low on the screen, so the hazard heads down after
    // the pointer and the camera has to go down with it.
    Input().MoveTo(Vec2(strip.Center().x, strip.Center().y));
    RunFrames(5);
    EXPECT_LT(camera.mapCamera->GetTransform().Position().y, inside.y) << "towards the hazard going down";
    Release();
}

}  // namespace
}  // namespace course_editor_testing

/*
 * Runs the drop component through simulated time and checks two cases: enabled early in the game
 * it leaves the scene alone, enabled later it hides the listed objects and drops them in turn.
 * Make() attaches it to an inactive object, so each test picks the moment of enabling by how long
 * it runs before SetActive(true). The boxes' starting places double as the places they must end
 * in.
 */
#include "game/Template/SpawnFromSky.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace KestroGames {
namespace {

using ty::Vec3;

class SpawnFromSkyTest : public ty::testing::EngineTest {
  protected:
    // Three objects to drop, standing at z = 0, 1, 2, and one to show later.
    SpawnFromSky& Make() {
        ty::SceneObject& o = ty::SceneObject::Create("sky");
        // Inactive before the component is added, so that its lists are full by the time it is
        // enabled.
        o.SetActive(false);
        auto& sky = o.Add<SpawnFromSky>();
        for (int i = 0; i < 3; ++i) {
            ty::SceneObject& box = ty::SceneObject::Create("box");
            box.GetTransform().SetPosition(Vec3(0, 1, float(i)));
            boxes.push_back(&box.GetTransform());
            sky.objectsToSpawn.push_back(&box.GetTransform());
        }
        later = &ty::SceneObject::Create("later").GetTransform();
        sky.activateLater.push_back(later);
        return sky;
    }

    std::vector<ty::Transform*> boxes;
    ty::Transform* later = nullptr;
};

TEST_F(SpawnFromSkyTest, EnabledInTheGamesFirstTwoSecondsItDoesNothing) {
    SpawnFromSky& sky = Make();
    RunSeconds(1.5);
    sky.GetObject().SetActive(true);
    RunSeconds(3.0);
    for (ty::Transform* b : boxes) {
        EXPECT_TRUE(b->GetObject().IsActive());
        EXPECT_EQ(b->Position().y, 1.0f);
    }
    EXPECT_TRUE(later->GetObject().IsActive());
}

TEST_F(SpawnFromSkyTest, LaterItDropsEachObjectIntoPlaceOneAfterAnother) {
    SpawnFromSky& sky = Make();
    RunSeconds(2.1);
    sky.GetObject().SetActive(true);
    for (ty::Transform* b : boxes)
        EXPECT_FALSE(b->GetObject().IsActive());
    EXPECT_FALSE(later->GetObject().IsActive());

    // Drops begin a third of a second apart and take a second each, from 10 above.
    RunSeconds(0.4);
    // The wait comes before the first drop too: the boxes start at about 0.33, 0.67 and 1 s. At
    // 0.4 s only the first is under way, at 0.75 s also the second.
    EXPECT_TRUE(boxes[0]->GetObject().IsActive());
    EXPECT_FALSE(boxes[1]->GetObject().IsActive());
    const float y0 = boxes[0]->Position().y;
    EXPECT_GT(y0, 1.0f + 5.0f);
    EXPECT_LT(y0, 1.0f + 10.0f);
    EXPECT_EQ(boxes[0]->Position().z, 0.0f);
    RunSeconds(0.35);
    EXPECT_TRUE(boxes[1]->GetObject().IsActive());
    EXPECT_LT(boxes[0]->Position().y, y0) << "the drop goes down";

    // This checks at 1.75 s and then at 2.15 s, on either side of 2 s: the last start at 1 s plus
    // one second of falling.
    RunSeconds(1.0);
    EXPECT_FALSE(later->GetObject().IsActive()) << "shown a second after the last drop begins";
    RunSeconds(0.4);
    EXPECT_TRUE(later->GetObject().IsActive());
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->Position(), Vec3(0, 1, float(i))) << "box " << i;
}

}  // namespace
}  // namespace KestroGames

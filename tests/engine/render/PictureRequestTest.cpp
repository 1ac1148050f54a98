// Pictures of objects for the interface: a keyed picture is made once however often a scene built again
// asks for it, so reopening a course adds no texture; unkeyed requests stay one picture each.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/SceneGraphics.h"
#include "support/EngineTest.h"

namespace ty {
namespace {

class PictureRequestTest : public testing::EngineTest {
  protected:
    void AddSystems(Engine& engine) override { engine.AddSystem<SceneGraphics>(); }
};

TEST_F(PictureRequestTest, AKeyedPictureIsMadeOnceAndItsSpriteGivenBackLater) {
    SceneGraphics& graphics = *SceneGraphics::Find();
    graphics.SetHasRenderer(true);  // keep the requests, as the window does, so they can be counted
    SceneObject& first = SceneObject::Create("saw");
    const Sprite once = graphics.RequestPictureOnce("card saw", first, 64, 64);
    // The course is built again: a new object of the same kind asks with the same key.
    SceneObject& again = SceneObject::Create("saw");
    const Sprite later = graphics.RequestPictureOnce("card saw", again, 64, 64);
    EXPECT_EQ(later.texture, once.texture);
    EXPECT_EQ(graphics.PendingPictures().size(), 1u) << "one picture to render, not two";
    // Another size or another key is another picture.
    EXPECT_NE(graphics.RequestPictureOnce("card saw", again, 32, 32).texture, once.texture);
    EXPECT_NE(graphics.RequestPictureOnce("card hammer", again, 64, 64).texture, once.texture);
    EXPECT_NE(graphics.RequestPicture(first, 64, 64).texture, once.texture);
    EXPECT_EQ(graphics.PendingPictures().size(), 4u);
}

}  // namespace
}  // namespace ty

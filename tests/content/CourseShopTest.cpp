// The shop in the course scene: the open button's place and reveal, the panel's canvas, the preview
// figure that only its picture shows, and a choice that the course figure still wears after a restart.
#include "content/CourseShop.h"

#include <gtest/gtest.h>

#include <string_view>

#include "content/BuildList.h"
#include "content/CourseScene.h"
#include "content/HumanoidParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "engine/core/SettingsStore.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneGraphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/Course/BurningRagdoll.h"
#include "game/Course/Ragdoll.h"
#include "game/Shop/ShopItem.h"
#include "game/Shop/ShopManager.h"
#include "game/Shop/SkinCharacter.h"
#include "game/Tutorial.h"
#include "support/EngineTest.h"

namespace content {
namespace {

using KestroGames::ShopItemDataRef;

// Drives the course scene's shop through its `ShopManager` and checks the result on two figures:
// the one that runs the course and the preview shown in the panel. Each test calls `LoadCourse`
// first, which finds the manager; the tests then open the shop, click items by product id and read
// back attachments, materials, settings or screen rectangles. Animations need game time, so frames
// are run before positions and scales are measured.
class CourseShopTest : public ty::testing::EngineTest {
  protected:
    void LoadCourse() {
        RegisterScenes();
        GetEngine().GetScenes().LoadNow(GetEngine().GetScenes().IndexOf(kCourseSceneName));
        RunFrames(2);
        shop = ty::FindFirst<ShopManager>(true);
        ASSERT_NE(shop, nullptr);
    }
    // Searches the list of the shop loaded now, so an item should be looked up again after a
    // restart. An unknown id records a failure and gives null.
    ShopItemDataRef Item(std::string_view productId) const {
        for (const ShopItemDataRef& item : shop->shopItems) {
            if (item->productId == productId)
                return item;
        }
        ADD_FAILURE() << "no item " << productId;
        return nullptr;
    }
    // The skin attachments the figure shows now.
    static std::vector<const ShopItem*> Shown(const KestroGames::SkinCharacter& figure) {
        // Looks at each attachment's own active flag, not its parents', so an item counts even
        // when the figure itself is hidden. Tests that need it visible check `IsActiveInTree` as
        // well.
        std::vector<const ShopItem*> shown;
        for (const ty::Ref<ShopItem>& a : figure.itemsContainer->items) {
            if (a && a->GetObject().IsActive())
                shown.push_back(a.Get());
        }
        return shown;
    }
    // Climbs the parents starting from `t` itself, so a transform counts as below itself. Running
    // past the root gives false.
    static bool Below(const ty::Transform& t, const ty::Transform& ancestor) {
        for (const ty::Transform* p = &t; p; p = p->Parent()) {
            if (p == &ancestor)
                return true;
        }
        return false;
    }

    // Null until `LoadCourse` sets it, and set anew by each further call.
    ShopManager* shop = nullptr;
};

TEST_F(CourseShopTest, TheShopDressesTheCourseFigureWithEveryCatalogueItemOnACard) {
    LoadCourse();
    auto* ragdoll = ty::FindFirst<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_TRUE(shop->character);
    // Comparing addresses shows that the skin and the ragdoll sit on one and the same object, not
    // on two lookalikes.
    EXPECT_EQ(&shop->character->GetObject(), &ragdoll->GetObject());
    EXPECT_EQ(shop->shopItemsButtons.size(), shop->shopItems.size());
    // Keeps the button count above from passing with two empty lists.
    ASSERT_GE(shop->shopItems.size(), 2u);
    // The figure's colour is the skin the burned look tints.
    EXPECT_EQ(shop->character->meshRenderer->SharedMaterial(),
              ragdoll->BurningRagdoll->meshRenderer->SharedMaterial());
}

TEST_F(CourseShopTest, AWornHatAndColourSurviveARestartAndShowOnTheCourseFigure) {
    LoadCourse();
    shop->OpenShop();
    shop->OnItemClick(Item("skin_cap"));
    shop->OnItemClick(Item("color_tomato"));
    shop->CloseShop();
    RunFrames(30);

    // `LoadCourse` must follow the restart before `shop` is used again; the figure and the items
    // below all come from the new load.
    Restart();
    LoadCourse();
    const KestroGames::SkinCharacter& figure = *shop->character;
    const auto shown = Shown(figure);
    // Two items were clicked but one attachment is expected: the colour shows through the skin's
    // material, checked further down.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->itemData, Item("skin_cap"));
    EXPECT_TRUE(shown[0]->GetObject().IsActiveInTree()) << "the hat is seen on the course";
    const ty::Puppet& puppet = *figure.Get<ty::Puppet>();
    const auto head = size_t(HumanoidPart::Head);
    // The hat must hang under the head's physics body, so that it follows the head as the figure
    // tumbles.
    EXPECT_TRUE(Below(shown[0]->GetTransform(), puppet.muscles[head].rigidbody->GetTransform()))
        << "it rides on the head";
    EXPECT_EQ(figure.meshRenderer->SharedMaterial()->BaseColor(),
              Item("color_tomato")->skinColor->BaseColor());
    EXPECT_EQ(figure.selectedItems->item, Item("skin_cap"));
    // The key is the product id with "selected" joined straight on.
    EXPECT_EQ(ty::Settings().GetInt("skin_capselected"), 1);
}

TEST_F(CourseShopTest, ThePreviewFigureIsNeitherDrawnByTheCourseCameraNorSimulated) {
    LoadCourse();
    ASSERT_TRUE(shop->previewCharacter);
    const ty::SceneObject& preview = shop->previewCharacter->GetObject();
    EXPECT_FALSE(preview.IsActiveInTree());
    std::vector<ty::MeshRenderer*> renderers;
    // The preview is inactive at this point, so the search has to include inactive objects. The
    // check for an empty list matters because the loops below would otherwise pass without
    // comparing anything.
    preview.FindAllInChildren(renderers, true);
    ASSERT_FALSE(renderers.empty());
    for (const ty::MeshRenderer* r : ty::SceneGraphics::Find()->Renderers().Items()) {
        for (const ty::MeshRenderer* mine : renderers)
            EXPECT_NE(r, mine);
    }
    std::vector<ty::RigidBody*> bodies;
    preview.FindAllInChildren(bodies, true);
    EXPECT_TRUE(bodies.empty()) << "a mannequin: looks only";
    // Picking a colour tints the preview's own skin, not the course figure's.
    shop->OpenShop();
    // Taken by value before the click, so a change to the shared material cannot change the
    // expected colour too. The shop is still open when it is compared; the restart test closes the
    // shop before it looks for the choice on the course figure.
    const ty::Vec4 worn = shop->character->meshRenderer->SharedMaterial()->BaseColor();
    shop->OnItemClick(Item("color_plum"));
    EXPECT_EQ(shop->previewCharacter->meshRenderer->SharedMaterial()->BaseColor(),
              Item("color_plum")->skinColor->BaseColor());
    EXPECT_EQ(shop->character->meshRenderer->SharedMaterial()->BaseColor(), worn);
}

TEST_F(CourseShopTest, TheOpenButtonStandsOnTheLeftEdgeAndShowsOnceTheTutorialIsOver) {
    LoadCourse();
    ty::SceneObject& button = *shop->openShopButton;
    EXPECT_FALSE(button.IsActive()) << "a new player is in the tutorial";
    auto* tutorial = ty::FindFirst<Tutorial>(true);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(shop->tutorial.Get(), tutorial);
    tutorial->EndTutorial();
    // The button gets 1.2 seconds to appear, then another second to settle, so its edges are
    // measured at rest.
    RunSeconds(1.2);
    ASSERT_TRUE(button.IsActive());
    RunSeconds(1.0);  // the pop is over
    const ty::UiRect& rect = *button.Get<ty::UiRect>();
    // Dividing screen pixels by the canvas scale gives canvas units, so the expected numbers do
    // not depend on the screen's resolution.
    const float scale = rect.GetCanvas()->ScaleFactor();
    const ty::Rect r = rect.ScreenRect();
    EXPECT_NEAR(r.min.x / scale, 20.0f, 1.0f);
    EXPECT_NEAR(r.max.x / scale, 240.0f, 1.0f);
    const float top = rect.GetCanvas()->Size().y;  // the reference height on a portrait screen
    // The button keeps its distance from the top edge: on a canvas 1920 high it spans 1120 to
    // 1280, and on one 2340 high the extra 420 moves it to 1540 to 1700, with 640 units above it
    // both times.
    EXPECT_NEAR(r.min.y / scale, 1120.0f + (top - 1920.0f), 1.0f);
    EXPECT_NEAR(r.max.y / scale, 1280.0f + (top - 1920.0f), 1.0f);
}

TEST_F(CourseShopTest, ThePanelOpensAboveTheHudAndGoesOnceItHasClosed) {
    LoadCourse();
    ty::SceneObject& panel = *shop->shopParent;
    const ty::Canvas* canvas = panel.Get<ty::UiRect>()->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortOrder, CourseShopLayout::kSortOrder);
    shop->OpenShop();
    RunSeconds(0.5);
    // Found by name among the panel's direct children. The pointer is kept across closing and
    // reopening, so the last check reads the same card and would show a scale left over from the
    // close.
    ty::Transform* card = nullptr;
    for (ty::Transform* child : panel.GetTransform().Children()) {
        if (child->GetObject().Name() == "Card")
            card = child;
    }
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->LocalScale().x, 1.0f, 1e-4f) << "open at its own size";
    shop->CloseShop();
    RunSeconds(0.5);
    EXPECT_FALSE(panel.IsActive());
    shop->OpenShop();
    RunSeconds(0.5);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_NEAR(card->LocalScale().x, 1.0f, 1e-4f) << "and opens again";
}

}  // namespace
}  // namespace content

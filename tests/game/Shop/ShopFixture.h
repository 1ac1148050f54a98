// ShopFixture: a small shop scene for the shop's tests — a course figure and a preview figure (switched
// off, as the course builds it) each with one attachment per skin item, a card template with every widget,
// the two tabs with their grids, the unlock-all objects, the open button behind a tutorial, the editor's
// placement controller and the camera. Items are made anew on every build from `catalogue`, so a build
// after Restart() reads only what the settings store kept.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/render/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Economy/MapDragController.h"
#include "game/Shop/ShopGrid.h"
#include "game/Shop/ShopItem.h"
#include "game/Shop/ShopItemButton.h"
#include "game/Shop/ShopItemsContainer.h"
#include "game/Shop/ShopManager.h"
#include "game/Shop/SkinCharacter.h"
#include "game/Tutorial.h"
#include "support/EngineTest.h"

namespace shop_testing {

using KestroGames::ItemType;
using KestroGames::ShopItemDataRef;
using KestroGames::SkinCharacter;
using KestroGames::UnlockMethod;

struct ItemRow {
    std::string name;
    std::string productId;
    ItemType type;
    UnlockMethod method;
    // Read only for rows of type Color, where it becomes the item's material; skins can leave it
    // out.
    ty::Vec4 color{1.0f};
};

// The default colour and skin, free; a free and a video colour; a free and two video hats.
inline std::vector<ItemRow> StandardCatalogue() {
    // The order matters: the colour and skin defaults stand first, and tests also reach items by
    // index, such as the cap at 4. The top hat is the one item with the Purchase method.
    return {
        {"Default colour", "color_default", ItemType::Color, UnlockMethod::Free, {0.9f, 0.7f, 0.6f, 1.0f}},
        {"Default", "skin_default", ItemType::Skin, UnlockMethod::Free},
        {"Mint", "color_mint", ItemType::Color, UnlockMethod::Free, {0.3f, 0.9f, 0.6f, 1.0f}},
        {"Plum", "color_plum", ItemType::Color, UnlockMethod::WatchAd, {0.5f, 0.2f, 0.5f, 1.0f}},
        {"Cap", "skin_cap", ItemType::Skin, UnlockMethod::Free},
        {"Crown", "skin_crown", ItemType::Skin, UnlockMethod::WatchAd},
        {"Top hat", "skin_tophat", ItemType::Skin, UnlockMethod::Purchase},
    };
}

// A test may change `catalogue` and `buildTutorial`, then calls Build() and runs a frame so that
// the shop starts. Build() points the members below into the new scene, so after a Restart() they
// must not be used until the next Build(). Item() and Card() look things up by product id;
// Wearing(), SkinColour() and Stored() read back what the shop did to a figure or to the settings.
class ShopTest : public ty::testing::EngineTest {
  protected:
    struct Figure {
        SkinCharacter* dress = nullptr;
        ty::MaterialRef skin;
        std::vector<ShopItem*> attachments;  // one per skin item, in catalogue order
    };

    // Read by Build(); a later change has no effect on the scene already built.
    std::vector<ItemRow> catalogue = StandardCatalogue();
    // When false, Build() makes no tutorial and leaves both `tutorial` and the shop's own
    // reference to it unset.
    bool buildTutorial = true;

    ShopManager* shop = nullptr;
    Figure figure, preview;
    Tutorial* tutorial = nullptr;
    ty::SceneObject* openButton = nullptr;
    ty::SceneObject* unlockHint = nullptr;
    ty::UiRect* colorsGrid = nullptr;
    ty::UiRect* hatsGrid = nullptr;
    ty::SceneObject* colorsTab = nullptr;
    ty::SceneObject* hatsTab = nullptr;
    ty::SceneObject* panel = nullptr;
    KestroGames::Tumbleyard::ObstaclePlacement* placement = nullptr;
    MapDragController* camera = nullptr;

    // The grids' upper offset inside their tab. It is negative because it reaches down from the
    // top, so growing to the top adds 120 to a grid's height.
    static constexpr float kGridTop = -120.0f;

    // Builds the scene; its first frame (the shop's start) runs with the next RunFrames.
    void Build() {
        LoadScene([this] {
            std::vector<ShopItemDataRef> items;
            for (const ItemRow& row : catalogue) {
                // Remembered even when a later build uses another catalogue, so that
                // RestartForgetting() can clear these keys too.
                usedIds_.push_back(row.productId);
                auto item = std::make_shared<KestroGames::ShopItemData>();
                item->itemName = row.name;
                item->productId = row.productId;
                item->itemType = row.type;
                item->unlockMethod_ = row.method;
                // Skins get no material, so ColourOf() may be asked only for the id of a colour.
                if (row.type == ItemType::Color)
                    item->skinColor = ty::Material::Create(row.name, row.color);
                // The same shared item goes to the shop, to both figures' attachments and, through
                // the shop, to the cards, so a flag changed in one place is seen in the others.
                items.push_back(item);
            }
            placement =
                &ty::SceneObject::Create("Placement").Add<KestroGames::Tumbleyard::ObstaclePlacement>();
            auto& drag = ty::SceneObject::Create("Camera").Add<MapDragController>();
            // Following starts switched on, so that a test can see the shop turn it off.
            drag.followAtStart = true;
            camera = &drag;

            figure = MakeFigure("Figure", nullptr, items);
            ty::SceneObject& stage = ty::SceneObject::Create("Preview stage");
            // Nothing in this fixture switches the stage on; the tests read the preview through
            // its attachments and its material.
            stage.SetActive(false);
            preview = MakeFigure("Preview", &stage.GetTransform(), items);

            ty::SceneObject& shopObject = ty::SceneObject::Create("Shop");
            // The shop stays off while its references are filled in and is switched on as the last
            // step of the scene. Switched on earlier, it could run with part of them unset.
            shopObject.SetActive(false);
            auto& manager = shopObject.Add<ShopManager>();
            manager.shopItems = items;
            manager.shopItemButtonPrefab = &MakeCardTemplate();
            panel = &ty::SceneObject::Create("Panel");
            panel->SetActive(false);
            auto& anim = panel->Add<ty::AnimationController>();
            anim.AddState("Closed");
            // The parameter is added under the shop's own constant, so the name here cannot drift
            // from the one the shop sets.
            anim.AddBool(std::string(ShopManager::kOpenParameter));
            manager.shopParent = panel;
            manager.shopOpenAnim = &anim;
            colorsTab = &ty::SceneObject::Create("Colours", &panel->GetTransform());
            hatsTab = &ty::SceneObject::Create("Hats", &panel->GetTransform());
            // Both tabs start hidden, so the first opening has to choose one unless a test has
            // chosen before.
            colorsTab->SetActive(false);
            hatsTab->SetActive(false);
            colorsGrid = &MakeGrid("Colour grid", *colorsTab);
            hatsGrid = &MakeGrid("Hat grid", *hatsTab);
            manager.colorsParent = colorsTab;
            manager.hatsParent = hatsTab;
            manager.colorsGridParent = &colorsGrid->GetTransform();
            manager.hatsGridParent = &hatsGrid->GetTransform();
            manager.character = figure.dress;
            manager.previewCharacter = preview.dress;
            openButton = &ty::SceneObject::Create("Open shop");
            manager.openShopButton = openButton;
            if (buildTutorial) {
                // Asleep: the tests say when it has been played.
                ty::SceneObject& holder = ty::SceneObject::Create("Tutorial");
                holder.SetActive(false);
                tutorial = &holder.Add<Tutorial>();
                manager.tutorial = tutorial;
            }
            unlockHint = &ty::SceneObject::Create("Unlock hint", &panel->GetTransform());
            manager.unlockAllRemoveObjects = {unlockHint};
            shop = &manager;
            shopObject.SetActive(true);
        });
    }

    // A fresh game on the same folder that has forgotten every item of every catalogue used so far.
    void RestartForgetting() {
        // The keys go after the restart and before the next Build(), so the new shop finds nothing
        // stored for these items.
        Restart();
        for (const std::string& id : usedIds_) {
            // An item has three keys: for skin_cap they are "skin_cap", "skin_capselected" and
            // "skin_cappreview". The empty suffix stands for the first, the unlocked state.
            for (const char* suffix : {"", "selected", "preview"})
                ty::Settings().Remove(id + suffix);
        }
    }

    // A restart that keeps the stored keys, then one frame so that the shop has started. The
    // items, cards and figures are new afterwards, so pointers a test took earlier must be fetched
    // again.
    void Rebuild() {
        Restart();
        Build();
        RunFrames(1);
    }

    // An unknown id marks the test as failed but does not stop it, and the caller gets null.
    ShopItemDataRef Item(std::string_view productId) const {
        for (const ShopItemDataRef& item : shop->shopItems) {
            if (item->productId == productId)
                return item;
        }
        ADD_FAILURE() << "no item " << productId;
        return nullptr;
    }
    // Works only after the shop has started and made its cards. Empty entries and cards without an
    // item are passed over.
    KestroGames::ShopItemButton* Card(std::string_view productId) const {
        for (const auto& card : shop->shopItemsButtons) {
            if (card && card->itemData && card->itemData->productId == productId)
                return card.Get();
        }
        ADD_FAILURE() << "no card for " << productId;
        return nullptr;
    }
    // The product id of the skin the figure shows, "" when it shows none, "several" when more than one.
    static std::string Wearing(const Figure& f) {
        std::string shown;
        // Looks at which attachments are switched on, not at the items' flags, so tests can
        // compare what is shown with what the shop believes is worn.
        for (const ShopItem* a : f.attachments) {
            if (!a->GetObject().IsActive())
                continue;
            if (!shown.empty())
                return "several";
            shown = a->itemData->productId;
        }
        return shown;
    }
    static ty::Vec4 SkinColour(const Figure& f) { return f.skin->BaseColor(); }
    ty::Vec4 ColourOf(std::string_view productId) const { return Item(productId)->skinColor->BaseColor(); }
    // A key that was never written reads as -1, which keeps it apart from a stored 0.
    static int Stored(const std::string& key) { return ty::Settings().GetInt(key, -1); }

  private:
    // Grows with each Build() and is not emptied by a restart, so an id can stand in it more than
    // once.
    std::vector<std::string> usedIds_;

    static Figure MakeFigure(const char* name, ty::Transform* parent,
                             const std::vector<ShopItemDataRef>& items) {
        Figure f;
        ty::SceneObject& root = ty::SceneObject::Create(name, parent);
        // Each figure has a skin material of its own; with a shared one, a tint on the preview
        // would show on the course figure as well.
        f.skin = ty::Material::Create(std::string(name) + " skin", ty::Vec4(1.0f));
        auto& body = ty::SceneObject::Create("Body", &root.GetTransform())
                         .Add<ty::MeshRenderer>(ty::Meshes::Box(ty::Vec3(0.3f)), f.skin);
        auto& container = root.Add<ShopItemsContainer>();
        for (const ShopItemDataRef& item : items) {
            if (item->itemType != ItemType::Skin)
                continue;
            ty::SceneObject& look = ty::SceneObject::Create(item->productId, &root.GetTransform());
            // Attachments start switched off, so a new figure wears nothing until the shop dresses
            // it.
            look.SetActive(false);
            auto& attachment = look.Add<ShopItem>();
            attachment.itemData = item;
            // The container and the figure's list are filled together and hold the same
            // attachments in the same order.
            container.items.emplace_back(&attachment);
            f.attachments.push_back(&attachment);
        }
        auto& dress = root.Add<SkinCharacter>();
        dress.meshRenderer = &body;
        dress.itemsContainer = &container;
        f.dress = &dress;
        return f;
    }
    // Builds the one card that the shop copies for its items. The marks and buttons are given
    // distinct objects, so a test can read the state of each by itself.
    static KestroGames::ShopItemButton& MakeCardTemplate() {
        ty::SceneObject& card = ty::SceneObject::CreateTemplate("Card");
        card.Add<ty::UiRect>().SetSize(ty::Vec2(200.0f));
        card.Add<ty::Image>();
        auto& button = card.Add<KestroGames::ShopItemButton>();
        button.itemButton = &card.Add<ty::Button>();
        // Each widget object hangs under the card and gets its UiRect before an image or button is
        // added to it.
        auto child = [&card](const char* n) -> ty::SceneObject& {
            ty::SceneObject& o = ty::SceneObject::Create(n, &card.GetTransform());
            o.Add<ty::UiRect>();
            return o;
        };
        button.itemImage = &child("Picture").Add<ty::Image>();
        ty::SceneObject& unlock = child("Unlock");
        unlock.Add<ty::Image>();
        button.unlockButton = &unlock.Add<ty::Button>();
        button.unlockAd = &child("Video mark");
        button.lockedImage = &child("Lock");
        button.unlockCheck = &child("Tick");
        button.selectedImage = &child("Highlight");
        return button;
    }
    static ty::UiRect& MakeGrid(const char* name, ty::SceneObject& tab) {
        ty::SceneObject& o = ty::SceneObject::Create(name, &tab.GetTransform());
        auto& rect = o.Add<ty::UiRect>();
        rect.Configure(ty::Vec2(0.0f), ty::Vec2(1.0f), ty::Vec2(0.5f), ty::Vec2(0.0f), ty::Vec2(0.0f));
        // Leaves a margin of 30 at the sides, 40 at the bottom and 120 at the top. Only the top
        // one goes when everything is unlocked.
        rect.SetOffsets(ty::Vec2(30.0f, 40.0f), ty::Vec2(-30.0f, kGridTop));
        o.Add<KestroGames::ShopGrid>();
        return rect;
    }
};

}  // namespace shop_testing

/*
 * Builds the course editor's interface and wires it to the controller that places hazards.
 * BuildCourseStore creates the delete area, spawn spot, placement controller and strip in that
 * order, because the later pieces refer to the earlier ones, and returns pointers to them.
 * PicturedEntries and BuildOfferTemplate supply what the store makes its offers from.
 * ActivateCourseStore takes the returned parts, and the offers get their positions there.
 */
#include "content/CourseStore.h"

#include <memory>

#include "content/CourseEditorTuning.h"
#include "content/CourseLayers.h"
#include "content/UiKit.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/SceneGraphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/Course/CustomScrollRect.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleSettings.h"
#include "game/Course/ObstacleStore.h"
#include "game/Course/ObstacleUI.h"
#include "game/Economy/MapDragController.h"
#include "game/SaveLoad/Player.h"

namespace content {

namespace {

using KestroGames::Tumbleyard::CustomScrollRect;
using KestroGames::Tumbleyard::ObstaclePlacement;
using KestroGames::Tumbleyard::ObstacleSettings;
using KestroGames::Tumbleyard::ObstacleStore;
using KestroGames::Tumbleyard::ObstacleUI;
using L = CourseStoreLayout;
using ty::Vec2;
using ty::Vec3;
using ty::Vec4;

constexpr Vec4 kOfferFace{0.96f, 0.93f, 0.86f, 1.0f};
constexpr Vec4 kPriceColour{0.25f, 0.17f, 0.05f, 1.0f};
constexpr Vec4 kDeleteColour{0.86f, 0.22f, 0.2f, 0.9f};
constexpr Vec4 kPictureBackground{0.96f, 0.93f, 0.86f, 1.0f};
// The kinds are pictured from the course camera's side, a little from above and to the right.
constexpr Vec3 kPictureView{1.0f, -0.35f, 0.45f};
constexpr float kPriceFont = 56.0f;
constexpr float kDeleteFont = 84.0f;

// One offer: a light card (the button), the kind's picture on it and the price under it.
ObstacleUI& BuildOfferTemplate() {
    ty::SceneObject& card = ty::SceneObject::CreateTemplate("Offer");
    // Anchor and pivot are both the middle of the left edge, so the x set in ActivateCourseStore
    // is the distance from the row's left edge to the card's left edge.
    card.Add<ty::UiRect>().Configure(Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(0.0f),
                                     Vec2(L::kOfferWidth, L::kOfferHeight));
    card.Add<ty::Image>().color = kOfferFace;
    auto& button = card.Add<ty::Button>();
    // The picture hangs 20 below the card's top: its centre is at -20 - 95 = -115, so it spans 20
    // to 210. The price is 70 high and centred 48 above the bottom of the 300 high card, spanning
    // 217 to 287, which leaves 7 between them.
    ty::SceneObject& picture = ui::Box(card.GetTransform(), "Picture", Vec2(0.5f, 1.0f),
                                       Vec2(0.0f, -20.0f - 0.5f * L::kPictureSize), Vec2(L::kPictureSize));
    auto& image = picture.Add<ty::Image>();
    // The picture and the price let presses through, so the whole card acts as the button.
    image.raycastTarget = false;
    ty::TextLabel& price = ui::Label(card.GetTransform(), "Price", "0", Vec2(0.5f, 0.0f), Vec2(0.0f, 48.0f),
                                     Vec2(L::kOfferWidth - 20.0f, 70.0f), kPriceFont);
    price.color = kPriceColour;
    price.raycastTarget = false;
    auto& offer = card.Add<ObstacleUI>();
    offer.buyButton = &button;
    offer.priceText = &price;
    offer.obstacleImage = &image;
    return offer;
}

// The catalogue's entries with their pictures; each kind's template points at its pictured entry.
KestroGames::Tumbleyard::ObstacleCatalogueEntries PicturedEntries(
    const KestroGames::Tumbleyard::ObstacleCatalogueEntries& catalogue) {
    ty::SceneGraphics* graphics = ty::SceneGraphics::Find();
    KestroGames::Tumbleyard::ObstacleCatalogueEntries pictured;
    pictured.reserve(catalogue.size());
    for (const auto& entry : catalogue) {
        // Null entries are dropped, so the result can be shorter than the catalogue and its
        // indices need not match.
        if (!entry)
            continue;
        // The picture goes into a copy, which leaves the caller's entry as it was. The kind's
        // template is changed, though: a later call points it at that call's copy.
        auto copy = std::make_shared<ObstacleSettings>(*entry);
        KestroGames::Tumbleyard::Obstacle* kind = copy->obstaclePrefab.Get();
        if (graphics && kind) {
            // Each kind looks the same on every course: pictured once, not at every course opening.
            copy->sprite = graphics->RequestPictureOnce("hazard card " + entry->name, kind->GetObject(),
                                                        L::kPicturePixels, L::kPicturePixels, kPictureView,
                                                        kPictureBackground);
            // Assigning the picture replaced the whole sprite, so its name is taken again from the
            // original entry.
            copy->sprite.name = entry->sprite.name;
        }
        // Done even when no picture could be requested, so the template and the store's list share
        // one settings object either way.
        if (kind)
            kind->obstacleSettings = copy;
        pictured.push_back(std::move(copy));
    }
    return pictured;
}

}  // namespace

CourseStore BuildCourseStore(const CourseStoreOptions& options) {
    CourseStore parts;
    // The canvas is required. The camera and the tuning may be null and are checked before use.
    ty::Transform& canvasRoot = options.canvas->GetTransform();

    // The delete area: a red plate just above the strip, with the refund on it.
    ty::SceneObject& deleteArea = ui::Box(canvasRoot, "Delete area", Vec2(0.5f, 0.0f),
                                          Vec2(0.0f, L::kStripHeight + 130.0f), Vec2(460.0f, 200.0f));
    auto& plate = deleteArea.Add<ty::Image>();
    plate.color = kDeleteColour;
    plate.raycastTarget = false;
    parts.deleteText = &ui::Label(deleteArea.GetTransform(), "Delete text", "+ 0", Vec2(0.5f), Vec2(0.0f),
                                  Vec2(440.0f, 180.0f), kDeleteFont);
    parts.deleteText->raycastTarget = false;
    parts.deleteArea = deleteArea.Get<ty::UiRect>();
    deleteArea.SetActive(false);

    // A bare rect that marks a place and draws nothing. It lies 340 + 380 = 720 above the screen's
    // bottom, clear of the delete area, which ends at 340 + 130 + 100 = 570.
    ty::SceneObject& spawn = ui::Box(canvasRoot, "Spawn spot", Vec2(0.5f, 0.0f),
                                     Vec2(0.0f, L::kStripHeight + L::kSpawnAboveStrip), Vec2(10.0f));
    parts.spawnSpot = spawn.Get<ty::UiRect>();

    // The placement controller: the player's hazards are its children.
    ty::SceneObject& placementObject = ty::SceneObject::Create("Obstacle placement", options.worldParent);
    auto& placement = placementObject.Add<ObstaclePlacement>();
    placement.deleteObstacleButton = parts.deleteArea;
    placement.deleteText = parts.deleteText;
    placement.errorMaterial = ty::Material::Create("placement error", Vec4(0.95f, 0.15f, 0.12f, 1.0f));
    placement.mapDragController = options.camera;
    // One bit per layer, joined into a mask. CourseLayer::Wall is not among them.
    placement.spawnDownOverlaplayer = (1u << CourseLayer::Ground) | (1u << CourseLayer::Obstacle) |
                                      (1u << CourseLayer::IgnoreRagdoll) |
                                      (1u << CourseLayer::InverseIgnoreRagdoll);
    placement.spawnLeastZ = L::kSpawnLeastZ;
    placement.minYposition = options.minYposition;
    // Without tuning the component keeps its own default values.
    if (options.tuning) {
        placement.lerpSpeed = options.tuning->lerpSpeed;
        placement.shakeDuration = options.tuning->shakeDuration;
        placement.shakeMagnitude = options.tuning->shakeMagnitude;
    }
    parts.placement = &placement;

    // The strip: a list that scrolls sideways, built switched off until the course is awake.
    ty::SceneObject& strip = ty::SceneObject::Create("Store", &canvasRoot);
    // Switched off before any component is added, so the store does not wake until
    // ActivateCourseStore, when all the fields set below are in place.
    strip.SetActive(false);
    strip.Add<ty::UiRect>().Configure(Vec2(0.0f), Vec2(1.0f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f),
                                      Vec2(0.0f, L::kStripHeight));
    strip.Add<ty::Image>().color = ui::kPanel;
    ty::SceneObject& row = ty::SceneObject::Create("Offers", &strip.GetTransform());
    auto& rowRect = row.Add<ty::UiRect>();
    // Pinned to the strip's left edge at full height, with no width yet; ActivateCourseStore sets
    // the width once the offers are known.
    rowRect.Configure(Vec2(0.0f), Vec2(0.0f, 1.0f), Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f));
    auto& list = strip.Add<CustomScrollRect>();
    list.content = &rowRect;
    list.horizontal = true;
    list.vertical = false;
    parts.list = &list;
    if (options.camera)
        options.camera->customScrollRect = &list;

    auto& store = strip.Add<ObstacleStore>();
    store.obstacleSettings = PicturedEntries(options.catalogue);
    store.obstacleUIPrefab = &BuildOfferTemplate();
    store.obstacleUIParent = &row.GetTransform();
    store.canvas = options.canvas;
    store.spawnPosition = parts.spawnSpot;
    store.customScrollRect = &list;
    store.obstaclePlacement = &placement;
    store.player = options.player;
    // The store and the placement controller refer to each other, so this link has to wait until
    // the store exists.
    placement.obstacleStore = &store;
    parts.store = &store;
    return parts;
}

void ActivateCourseStore(const CourseStore& parts) {
    // Has to come before the loop, which reads the offers the store holds once it is awake.
    parts.store->GetObject().SetActive(true);
    // The offers stand in a row from the left edge, in catalogue order.
    float x = L::kOfferGap;
    for (const ty::Ref<ObstacleUI>& offer : parts.store->obstacleUIs) {
        // An empty reference or an offer without a rect is passed over and leaves no gap in the
        // row.
        if (ty::UiRect* rect = offer ? offer->Get<ty::UiRect>() : nullptr) {
            rect->SetAnchoredPosition(Vec2(x, 0.0f));
            x += L::kOfferWidth + L::kOfferGap;
        }
    }
    // x now includes a gap after the last card, so the row ends with the same margin it starts
    // with: three offers stand at 20, 280 and 540, and the row is 800 wide.
    if (ty::UiRect* row = parts.list->content.Get())
        row->SetSizeDelta(Vec2(x, 0.0f));
}

}  // namespace content

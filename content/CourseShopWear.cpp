/*
 * Turns shop catalogue entries into looks, then puts those looks on figures and on the item cards.
 * MakeShopWearLooks comes first, since its result feeds the other three functions. DressFigure and
 * PictureShopItems both hang pieces through HangPieces, one on a whole figure, the other on a bust
 * built for the card. The item data objects carry shared state: a colour's material is written
 * there first and read back when the card's picture is requested.
 */
#include "content/CourseShopWear.h"

#include <string>

#include "content/Humanoid.h"
#include "content/HumanoidParts.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/SceneGraphics.h"
#include "game/Shop/ShopItem.h"
#include "game/Shop/ShopItemsContainer.h"
#include "game/Shop/SkinCharacter.h"

namespace content {

namespace {

using KestroGames::ItemType;
using KestroGames::WearPiece;
using KestroGames::WearPoint;
using KestroGames::WearShape;
using ty::Vec3;
using ty::Vec4;

// Equal to the default background of ShopPreviewTurntable, so the cards match the turning preview;
// change both together.
constexpr Vec4 kPictureBackground{0.93f, 0.9f, 0.84f, 1.0f};
// A bust is pictured from the front, a little from the side and from above.
constexpr Vec3 kPictureView{-0.45f, -0.35f, -1.0f};

// For the round shapes size.x is the full width, hence the halving. size.y is the height of a
// cylinder, cone or capsule but the tube's thickness for a torus, and size.z counts for boxes
// alone.
ty::MeshRef PieceMesh(const WearPiece& p) {
    const float radius = 0.5f * p.size.x;
    switch (p.shape) {
        case WearShape::Box:
            return ty::Meshes::Box(p.size);
        case WearShape::Sphere:
            return ty::Meshes::Sphere(radius, 20, 12);
        case WearShape::Cylinder:
            return ty::Meshes::Cylinder(radius, p.size.y, 20);
        case WearShape::Cone:
            return ty::Meshes::Cone(radius, p.size.y, 20);
        case WearShape::Torus: {
            const float tube = 0.5f * p.size.y;
            // The ring runs one tube radius inside the outer edge: size.x 0.5 and size.y 0.1 give
            // radius 0.25, tube 0.05 and a ring of 0.2. The max keeps the ring radius from falling
            // below the tube's, so a very thick torus does not fold through itself, but it comes
            // out wider than size.x.
            return ty::Meshes::Torus(std::max(radius - tube, tube), tube, 24, 8);
        }
        case WearShape::Capsule:
            // The height is held to at least the diameter, since the two round caps alone need
            // that much.
            return ty::Meshes::Capsule(radius, std::max(p.size.y, p.size.x), 16, 6);
    }
    return ty::Meshes::Box(p.size);
}

// The item's pieces worn at `point`, under `parent`, as one attachment object; null when it has none there
// (unless `evenEmpty`).
ty::SceneObject* HangPieces(const ShopWearLooks::Item& item, WearPoint point, ty::Transform& parent,
                            bool evenEmpty) {
    // A first pass looks for a match, so no attachment object is created for a point where the
    // item has nothing.
    bool any = false;
    for (const ShopWearLooks::Piece& piece : item.pieces)
        any = any || piece.description.point == point;
    if (!any && !evenEmpty)
        return nullptr;
    ty::SceneObject& attachment = ty::SceneObject::Create(item.data->itemName, &parent);
    for (const ShopWearLooks::Piece& piece : item.pieces) {
        if (piece.description.point != point)
            continue;
        ty::SceneObject& o = ty::SceneObject::Create("Piece", &attachment.GetTransform());
        o.GetTransform().SetLocalPosition(piece.description.position);
        o.GetTransform().SetLocalEuler(piece.description.rotation);
        o.Add<ty::MeshRenderer>(piece.mesh, piece.material);
    }
    return &attachment;
}

const HumanoidPartDescription& Head() {
    return HumanoidPartInfo(HumanoidPart::Head);
}
const HumanoidPartDescription& Chest() {
    return HumanoidPartInfo(HumanoidPart::UpperSpine);
}

// A head and a chest in the standing pose with the item on: what the item's card shows.
ty::SceneObject& BuildBust(const ShopWearLooks::Item& item, const ty::MaterialRef& skin) {
    ty::SceneObject& bust = ty::SceneObject::CreateTemplate(item.data->itemName + " bust");
    ty::SceneObject& head = ty::SceneObject::Create("Head", &bust.GetTransform());
    head.GetTransform().SetLocalPosition(Head().centre);
    head.Add<ty::MeshRenderer>(ty::Meshes::Sphere(Head().radius), skin);
    ty::SceneObject& chest = ty::SceneObject::Create("Chest", &bust.GetTransform());
    chest.GetTransform().SetLocalPosition(Chest().centre);
    // The 90 degree turn goes on a child: the capsule lies sideways while the chest object keeps
    // its own axes. Body pieces hang from the chest and would otherwise turn with it.
    ty::SceneObject& chestLook = ty::SceneObject::Create("Chest look", &chest.GetTransform());
    chestLook.GetTransform().SetLocalEuler({0.0f, 0.0f, 90.0f});
    chestLook.Add<ty::MeshRenderer>(ty::Meshes::Capsule(Chest().radius, Chest().height, 16, 6), skin);
    // The point sits on the crown, one head radius above the centre, so a head piece at height 0
    // is centred on the top of the head.
    ty::SceneObject& headPoint = ty::SceneObject::Create(kHeadWearName, &head.GetTransform());
    headPoint.GetTransform().SetLocalPosition({0.0f, Head().radius, 0.0f});
    HangPieces(item, WearPoint::Head, headPoint.GetTransform(), false);
    HangPieces(item, WearPoint::Body, chest.GetTransform(), false);
    return bust;
}

}  // namespace

ShopWearLooks MakeShopWearLooks(const std::vector<KestroGames::ShopCatalogueEntry>& catalogue) {
    ShopWearLooks looks;
    looks.items.reserve(catalogue.size());
    for (const KestroGames::ShopCatalogueEntry& entry : catalogue) {
        ShopWearLooks::Item item;
        item.data = entry.item;
        // The material goes into the item data the entry refers to, not into the looks;
        // PictureShopItems later reads it from there.
        if (entry.item->itemType == ItemType::Color)
            entry.item->skinColor = ty::Material::Create(entry.item->itemName, entry.color);
        for (const WearPiece& p : entry.pieces) {
            item.pieces.push_back(
                {p, PieceMesh(p), ty::Material::Create(entry.item->itemName + " piece", p.color)});
        }
        looks.items.push_back(std::move(item));
    }
    return looks;
}

std::vector<KestroGames::ShopItemDataRef> ShopItemsOf(const ShopWearLooks& looks) {
    std::vector<KestroGames::ShopItemDataRef> items;
    items.reserve(looks.items.size());
    for (const ShopWearLooks::Item& item : looks.items)
        items.push_back(item.data);
    return items;
}

KestroGames::SkinCharacter& DressFigure(ty::SceneObject& root, const ShopWearLooks& looks) {
    // Found before any attachment hangs there: the first renderer is a body part's, drawn with the skin.
    ty::MeshRenderer* skin = root.FindInChildren<ty::MeshRenderer>(true);
    auto& container = root.Add<ShopItemsContainer>();
    ty::Transform* headPoint = HumanoidWearPoint(root, HumanoidWear::Head);
    ty::Transform* bodyPoint = HumanoidWearPoint(root, HumanoidWear::Body);
    // Dressing goes on without the points: the loop skips each item, and the figure still gets an
    // empty container and a SkinCharacter.
    if (!headPoint || !bodyPoint)
        ty::Log::Error("figure '{}' has no wear points; it wears no skins", root.Name());
    for (const ShopWearLooks::Item& item : looks.items) {
        if (item.data->itemType != ItemType::Skin || !headPoint || !bodyPoint)
            continue;
        for (const WearPoint point : {WearPoint::Head, WearPoint::Body}) {
            ty::Transform& at = point == WearPoint::Head ? *headPoint : *bodyPoint;
            // A skin with head and body pieces gets two attachments with the same itemData, so one
            // item can have two entries in the container. The empty attachment needs a skin with
            // no pieces at all; a body-only skin gets nothing at the head.
            ty::SceneObject* attachment =
                HangPieces(item, point, at, point == WearPoint::Head && item.pieces.empty());
            if (!attachment)
                continue;
            attachment->SetActive(false);
            auto& marker = attachment->Add<ShopItem>();
            marker.itemData = item.data;
            container.items.emplace_back(&marker);
        }
    }
    auto& dress = root.Add<KestroGames::SkinCharacter>();
    dress.meshRenderer = skin;
    dress.itemsContainer = &container;
    return dress;
}

void PictureShopItems(const ShopWearLooks& looks, int pixels) {
    ty::SceneGraphics* graphics = ty::SceneGraphics::Find();
    if (!graphics)
        return;
    const ty::MaterialRef bareSkin = ty::Material::Create("shop bust skin", kHumanoidSkinColor);
    for (const ShopWearLooks::Item& item : looks.items) {
        // A colour item whose material is not set is pictured in the bare skin colour.
        const bool colour = item.data->itemType == ItemType::Color && item.data->skinColor;
        const ty::SceneObject& bust = BuildBust(item, colour ? item.data->skinColor : bareSkin);
        const std::string name = item.data->itemName;
        // Each item's bust looks the same on every course: pictured once, not at every course opening.
        item.data->itemImage = graphics->RequestPictureOnce("shop item " + name, bust, pixels, pixels,
                                                            kPictureView, kPictureBackground);
        // Set after the picture, because that assignment replaces the whole image, name included.
        item.data->itemImage.name = name;
    }
}

}  // namespace content

// CourseShopWear: the looks of the shop's items, built from the catalogue (data/shop.json) — each skin's
// wearable pieces as meshes hung from a figure's wear points (content/Humanoid), each colour's material,
// and the picture on every item's card (a small bust wearing the item, rendered from a template).
//
// Meshes and materials are made once per piece and shared by every figure that wears the piece.
#pragma once

#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"
#include "game/Shop/ShopCatalogue.h"

namespace ty {
class SceneObject;
}
namespace KestroGames {
class SkinCharacter;
}

namespace content {

struct ShopWearLooks {
    struct Piece {
        KestroGames::WearPiece description;
        ty::MeshRef mesh;
        ty::MaterialRef material;
    };
    struct Item {
        KestroGames::ShopItemDataRef data;
        std::vector<Piece> pieces;
    };
    std::vector<Item> items;  // catalogue order
};

// Makes each colour's material and each piece's mesh and material.
ShopWearLooks MakeShopWearLooks(const std::vector<KestroGames::ShopCatalogueEntry>& catalogue);
// The items' data in catalogue order, for the shop manager.
std::vector<KestroGames::ShopItemDataRef> ShopItemsOf(const ShopWearLooks& looks);

// Hangs every skin's pieces, hidden, from the figure's wear points — one attachment object per skin and
// wear point, and an empty one at the head for a skin without pieces (so wearing it counts as wearing
// something) — and adds the figure's ShopItemsContainer and SkinCharacter, whose renderer is the one
// drawing the figure's shared skin. `figure` is a course figure or a mannequin (content/Humanoid).
KestroGames::SkinCharacter& DressFigure(ty::SceneObject& figure, const ShopWearLooks& looks);

// Puts on every item's itemImage a picture of a bust in the skin colour wearing the item (or in the
// item's colour). Pictures come from SceneGraphics; without it the items keep empty pictures.
void PictureShopItems(const ShopWearLooks& looks, int pixels);

}  // namespace content

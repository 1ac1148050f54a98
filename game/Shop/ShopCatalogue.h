// ShopCatalogue: reads the skin and colour shop's items (data/shop.json) in file order — each item's name,
// product id, kind, unlock method, a colour item's colour and a skin's wearable pieces (primitive shapes
// worn at the figure's head or body).
//
// Fields are read through JsonFields (ranges in docs/data-files.md): a field that does not fit keeps its
// default with a warning; an entry that is not an object, has no product id or repeats one is skipped
// with an error (two items on one key would overwrite each other's state). A file whose first entries are
// not a colour and a skin still loads, with an error: the shop falls back on those two entries for a
// figure that wears nothing. A missing or unreadable file gives no items and an error. The colour's
// material and the item's picture are made by whoever builds the shop.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "game/Shop/ShopItemData.h"

namespace KestroGames {

enum class WearShape { Box, Sphere, Cylinder, Cone, Torus, Capsule };
// Where a piece is worn: on top of the head, or on the front of the chest.
enum class WearPoint { Head, Body };

// One primitive of a wearable. `size` is the piece's extent: a box's sides; a sphere's diameter (x); a
// cylinder's, cone's or capsule's diameter (x) and height (y); a torus's outer diameter (x) and tube
// thickness (y).
struct WearPiece {
    WearShape shape = WearShape::Box;
    WearPoint point = WearPoint::Head;
    ty::Vec3 position{0.0f};
    ty::Vec3 size{0.1f};
    ty::Vec3 rotation{0.0f};  // Euler degrees
    ty::Vec4 color{1.0f};
};

struct ShopCatalogueEntry {
    ShopItemDataRef item;
    ty::Vec4 color{1.0f};  // a colour item's skin colour
    std::vector<WearPiece> pieces;
};

class ShopCatalogue {
  public:
    static constexpr size_t kMaxItems = 64;
    static constexpr size_t kMaxPieces = 12;
    // `source` names the text in messages (the file's path).
    static std::vector<ShopCatalogueEntry> Read(std::string_view text, std::string_view source);
    static std::vector<ShopCatalogueEntry> Load(const std::filesystem::path& file);
};

}  // namespace KestroGames

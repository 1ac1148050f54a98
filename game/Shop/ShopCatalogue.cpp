/*
 * Turns the shop's JSON text into entries, each with a freshly made ShopItemData. Load reads the
 * file and hands its text to Read, which walks the "items" list; the reading helpers write into
 * values that already hold their defaults. A field that does not fit therefore costs only itself,
 * while a bad entry or piece is skipped and the walk goes on. Order is part of the result, because
 * the shop finds its default colour and skin by position.
 */
#include "game/Shop/ShopCatalogue.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace KestroGames {

namespace {

using nlohmann::json;
using ty::JsonFields::Place;
using ty::JsonFields::Range;

constexpr size_t kMaxFileBytes = size_t(1) << 20;
constexpr size_t kMaxNameLength = 48;
constexpr size_t kMaxWordLength = 16;
constexpr Range kColorRange{0.0, 1.0};
constexpr Range kPositionRange{-1.0, 1.0};  // metres from the wear point
// The lower bound stays above zero, which keeps empty and negative extents out of the shapes.
constexpr Range kSizeRange{0.005, 1.0};
constexpr Range kRotationRange{-360.0, 360.0};

// Like the lookups below, this compares the whole word with its case, so "skin" finds nothing. The
// empty result makes ReadWord keep the default and log the choices.
std::optional<ItemType> TypeNamed(std::string_view name) {
    if (name == "Skin")
        return ItemType::Skin;
    if (name == "Color")
        return ItemType::Color;
    return std::nullopt;
}

std::optional<UnlockMethod> MethodNamed(std::string_view name) {
    if (name == "Free")
        return UnlockMethod::Free;
    if (name == "WatchAd")
        return UnlockMethod::WatchAd;
    if (name == "Purchase")
        return UnlockMethod::Purchase;
    return std::nullopt;
}

std::optional<WearShape> ShapeNamed(std::string_view name) {
    constexpr std::pair<std::string_view, WearShape> kShapes[] = {
        {"box", WearShape::Box},   {"sphere", WearShape::Sphere}, {"cylinder", WearShape::Cylinder},
        {"cone", WearShape::Cone}, {"torus", WearShape::Torus},   {"capsule", WearShape::Capsule},
    };
    for (const auto& [word, shape] : kShapes) {
        if (word == name)
            return shape;
    }
    return std::nullopt;
}

std::optional<WearPoint> PointNamed(std::string_view name) {
    if (name == "head")
        return WearPoint::Head;
    if (name == "body")
        return WearPoint::Body;
    return std::nullopt;
}

// A list of `count` numbers (a colour may leave out its alpha: `least`); the whole list or nothing.
template <int N>
void ReadNumbers(const json& object, std::string_view key, glm::vec<N, float>& into, int least, Range range,
                 const Place& place) {
    const auto found = object.find(key);
    if (found == object.end())
        return;
    const json& value = *found;
    // With N = 4 and a least of 3, lists of 3 or 4 numbers pass. The upper bound also keeps the
    // writes to read[i] below inside the vector.
    if (!value.is_array() || int(value.size()) < least || int(value.size()) > N) {
        ty::JsonFields::LogRefusal(place, key, value, fmt::format("a list of {} to {} numbers", least, N));
        return;
    }
    // Starts as a copy of the default, so numbers left out keep it: [0.2, 0.4, 0.6] read over an
    // alpha of 1 gives (0.2, 0.4, 0.6, 1). Writing to the copy also means that a bad third number
    // leaves the first two without effect.
    glm::vec<N, float> read = into;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string problem = ty::JsonFields::NumberProblem<float>(value[i], range);
        if (!problem.empty()) {
            ty::JsonFields::LogRefusal(place, key, value[i], problem);
            return;
        }
        read[int(i)] = ty::JsonFields::NumberValue<float>(value[i]);
    }
    into = read;
}

// Reads a word field and turns it into one of a few values; an unknown word keeps the default.
template <typename T, typename Lookup>
void ReadWord(const json& object, std::string_view key, T& into, Lookup lookup, std::string_view choices,
              const Place& place) {
    std::string word;
    // Without this return a missing field would be looked up as an empty word and logged as a
    // refusal.
    if (ty::JsonFields::ReadText(object, key, word, kMaxWordLength, place) != ty::JsonFields::Outcome::Read)
        return;
    if (const auto value = lookup(word))
        into = *value;
    else
        ty::JsonFields::LogRefusal(place, key, json(word), fmt::format("one of {}", choices));
}

std::vector<WearPiece> ReadPieces(const json& entry, const Place& place) {
    std::vector<WearPiece> pieces;
    const auto found = entry.find("pieces");
    if (found == entry.end())
        return pieces;
    if (!found->is_array()) {
        ty::JsonFields::LogRefusal(place, "pieces", *found, "a list of pieces");
        return pieces;
    }
    if (found->size() > ShopCatalogue::kMaxPieces)
        ty::Log::Warning("{}: {}: \"pieces\" holds {} pieces; only the first {} are worn", place.file,
                         place.entry, found->size(), ShopCatalogue::kMaxPieces);
    // The limit counts positions, not pieces kept: of 14 listed, 0 to 11 are read, and if one of
    // those is not an object, 11 are worn and the thirteenth does not move up.
    for (size_t i = 0; i < found->size() && i < ShopCatalogue::kMaxPieces; ++i) {
        const json& p = (*found)[i];
        const std::string pieceName = fmt::format("{} piece {}", place.entry, i);
        const Place piecePlace{place.file, pieceName};
        if (!p.is_object()) {
            ty::Log::Error("{}: {} skipped: it is {}, not an object", place.file, pieceName,
                           ty::JsonFields::Describe(p));
            continue;
        }
        WearPiece piece;
        ReadWord(p, "shape", piece.shape, ShapeNamed, "box, sphere, cylinder, cone, torus, capsule",
                 piecePlace);
        ReadWord(p, "at", piece.point, PointNamed, "head, body", piecePlace);
        ReadNumbers<3>(p, "position", piece.position, 3, kPositionRange, piecePlace);
        ReadNumbers<3>(p, "size", piece.size, 3, kSizeRange, piecePlace);
        ReadNumbers<3>(p, "rotation", piece.rotation, 3, kRotationRange, piecePlace);
        ReadNumbers<4>(p, "color", piece.color, 3, kColorRange, piecePlace);
        pieces.push_back(piece);
    }
    return pieces;
}

}  // namespace

std::vector<ShopCatalogueEntry> ShopCatalogue::Read(std::string_view text, std::string_view source) {
    std::vector<ShopCatalogueEntry> entries;
    // The false turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    const json root = json::parse(text, nullptr, false);
    // The order of the tests matters: operator[] on a const json needs a key that exists, so the
    // object and contains tests come before it.
    if (root.is_discarded() || !root.is_object() || !root.contains("items") || !root["items"].is_array()) {
        ty::Log::Error("shop items '{}': not an object with a list \"items\"; the shop has no items", source);
        return entries;
    }
    const json& items = root["items"];
    if (items.size() > kMaxItems)
        ty::Log::Error("shop items '{}': {} items; only the first {} are offered", source, items.size(),
                       kMaxItems);
    std::set<std::string> productIds;
    for (size_t i = 0; i < items.size() && i < kMaxItems; ++i) {
        const json& e = items[i];
        if (!e.is_object()) {
            ty::Log::Error("shop items '{}': entry {} skipped: it is {}, not an object", source, i,
                           ty::JsonFields::Describe(e));
            continue;
        }
        const std::string entryName = fmt::format("item {}", i);
        const Place place{source, entryName};
        ShopCatalogueEntry entry;
        entry.item = std::make_shared<ShopItemData>();
        ShopItemData& item = *entry.item;
        ty::JsonFields::ReadText(e, "productId", item.productId, kMaxNameLength, place);
        if (item.productId.empty()) {
            ty::Log::Error(
                "shop items '{}': entry {} skipped: it has no \"productId\" to keep its state under", source,
                i);
            continue;
        }
        // One call both tests and records the id: insert reports false for a repeat, so the first
        // item with an id keeps it.
        if (!productIds.insert(item.productId).second) {
            ty::Log::Error(
                "shop items '{}': entry {} skipped: \"productId\" \"{}\" is already another item's", source,
                i, ty::JsonFields::Cut(item.productId));
            continue;
        }
        // Set before the read, so that it serves as the default. An id containing "Default" thus
        // also makes an item without an itemName always unlocked.
        item.itemName = item.productId;
        ty::JsonFields::ReadText(e, "itemName", item.itemName, kMaxNameLength, place);
        ReadWord(e, "itemType", item.itemType, TypeNamed, "Skin, Color", place);
        // An item whose method is absent or unknown stays at Purchase, which its card turns into
        // WatchAd when it is set up.
        ReadWord(e, "unlockMethod", item.unlockMethod_, MethodNamed, "Free, WatchAd, Purchase", place);
        ReadNumbers<4>(e, "color", entry.color, 3, kColorRange, place);
        entry.pieces = ReadPieces(e, place);
        entries.push_back(std::move(entry));
    }
    // Judges the entries that were kept, not the positions in the file: if the file's first item
    // is skipped, its second moves to the front and has to be the colour. A single entry fails the
    // test too.
    const bool defaultsFirst = entries.size() >= 2 && entries[0].item->itemType == ItemType::Color &&
                               entries[1].item->itemType == ItemType::Skin;
    if (!entries.empty() && !defaultsFirst)
        ty::Log::Error(
            "shop items '{}': the first item must be the default colour and the second the default skin; "
            "a figure that wears nothing is dressed in whatever stands there",
            source);
    return entries;
}

std::vector<ShopCatalogueEntry> ShopCatalogue::Load(const std::filesystem::path& file) {
    const auto text = ty::Files::ReadText(file, kMaxFileBytes);
    if (!text) {
        ty::Log::Error("shop items '{}' cannot be read; the shop has no items", file.string());
        return {};
    }
    return Read(*text, file.string());
}

}  // namespace KestroGames

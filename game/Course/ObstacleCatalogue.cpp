/*
 * Turns the JSON catalogue into settings and writes them onto the hazard templates. Load fetches
 * the text and passes it to Read, which takes the entries in order and skips a bad one with a
 * logged reason while the rest go on. All checks that can refuse an entry run before the first
 * write to its template, so a refused entry leaves the template as it was. A bad tuning value
 * costs only that value, not the entry.
 */
#include "game/Course/ObstacleCatalogue.h"

#include <fmt/format.h>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"
#include "game/Course/ObstacleTuningRanges.h"

namespace KestroGames::Tumbleyard {

namespace {

using nlohmann::json;
using ty::JsonFields::Cut;
using ty::JsonFields::Describe;
using ty::JsonFields::Range;

// What each field of an entry may hold.
constexpr size_t kMaxCatalogueBytes = size_t(1) << 20;
constexpr size_t kMaxKindLength = 32;
constexpr size_t kMaxNameLength = 64;  // "name" and "sprite"
constexpr size_t kMaxTuningKeyLength = 64;
constexpr Range kIdRange{0.0, 1000000.0};
constexpr Range kDamageRange{0.0, 10000.0};          // coins per hit before the multiplier
constexpr Range kBasePriceRange{0.0, 2000000000.0};  // the template's Price is an int
constexpr Range kPriceMultiplierRange{0.0, 1000.0};

// Names one entry in messages: its place in the list and, once known, its kind.
struct EntryName {
    // Only a view of the caller's text, so an EntryName must not outlive the source name passed to
    // Read.
    std::string_view source;
    size_t index;
    std::string kind;
};

// Only logs the reason; the caller still has to skip the entry. The format_string parameter ties
// the placeholders to the argument types, so every reason has to be a constant format text.
template <class... A>
void Refuse(const EntryName& who, fmt::format_string<A...> reason, A&&... args) {
    ty::Log::Error("obstacle catalogue '{}': entry {} ({}) skipped: {}", who.source, who.index,
                   who.kind.empty() ? std::string("no kind") : fmt::format("\"{}\"", Cut(who.kind)),
                   fmt::format(reason, std::forward<A>(args)...));
}

// A number within `range` under `key`; false (after saying why) otherwise.
bool ReadAmount(const json& entry, const char* key, float& into, Range range, const EntryName& who) {
    // The lookup below works on a const object, where asking for a key that does not exist is
    // undefined, so its presence is tested first.
    if (!entry.contains(key)) {
        Refuse(who, "\"{}\" is missing; give it a number from {} to {}", key, range.min, range.max);
        return false;
    }
    const json& value = entry[key];
    const std::string problem = ty::JsonFields::NumberProblem<float>(value, range);
    if (!problem.empty()) {
        Refuse(who, "\"{}\" is {}; it must be {}", key, Describe(value), problem);
        return false;
    }
    // Written only after every check has passed, so a refused number leaves the target untouched.
    into = ty::JsonFields::NumberValue<float>(value);
    return true;
}

// Why a tuning value cannot be used, or empty when it can.
std::string TuningProblem(const std::string& key, const json& value) {
    // Switches and texts are accepted under any key, since only numbers have ranges to check.
    if (value.is_boolean() || value.is_string())
        return {};
    // A key with a range of its own is held to it, and any other key only to kAnyFloat.
    if (value.is_number())
        return ty::JsonFields::NumberProblem<float>(value, TuningRangeOf(key).value_or(kAnyFloat));
    if (value.is_array() && value.size() == 3) {
        // One component out of range rejects the whole vector, so a template never receives a
        // partly read one.
        for (const json& component : value) {
            if (!ty::JsonFields::NumberProblem<float>(component, kVectorRange).empty())
                return fmt::format("three numbers from {} to {}", kVectorRange.min, kVectorRange.max);
        }
        return {};
    }
    return "a number, true or false, a text or three numbers";
}

void ReadTuning(const json& entry, ObstacleTuning& tuning, const EntryName& who) {
    if (!entry.contains("tuning"))
        return;
    const json& values = entry["tuning"];
    // A malformed block is only a warning: the entry stays in the catalogue and its hazard keeps
    // the template's tuning.
    if (!values.is_object()) {
        ty::Log::Warning(
            "obstacle catalogue '{}': entry {} (\"{}\"): \"tuning\" is {}, not an object; the "
            "template's own values are kept",
            who.source, who.index, who.kind, Describe(values));
        return;
    }
    for (const auto& [key, value] : values.items()) {
        if (key.size() > kMaxTuningKeyLength) {
            ty::Log::Warning(
                "obstacle catalogue '{}': entry {} (\"{}\"): tuning key \"{}\" is longer than {} bytes; "
                "it is skipped",
                who.source, who.index, who.kind, Cut(key), kMaxTuningKeyLength);
            continue;
        }
        // The check runs before the type is chosen, so the branches after it can convert the value
        // without testing it again.
        const std::string problem = TuningProblem(key, value);
        if (!problem.empty()) {
            ty::Log::Warning(
                "obstacle catalogue '{}': entry {} (\"{}\"): tuning \"{}\" is {}; it must be {}. The "
                "template's value is kept",
                who.source, who.index, who.kind, key, Describe(value), problem);
        } else if (value.is_boolean()) {
            tuning.SetSwitch(key, value.get<bool>());
        } else if (value.is_number()) {
            tuning.SetNumber(key, ty::JsonFields::NumberValue<float>(value));
        } else if (value.is_string()) {
            tuning.SetWord(key, value.get<std::string>());
        } else {
            // Reached only by arrays of exactly three numbers, because TuningProblem has turned
            // away every other shape. That makes the three indexes valid.
            tuning.SetVector(key, ty::Vec3(ty::JsonFields::NumberValue<float>(value[0]),
                                           ty::JsonFields::NumberValue<float>(value[1]),
                                           ty::JsonFields::NumberValue<float>(value[2])));
        }
    }
}

Obstacle* ObstacleOf(ty::SceneObject& templateObject) {
    // The object itself is asked first, so an Obstacle on the root wins over one on a child.
    if (auto* o = templateObject.Get<Obstacle>())
        return o;
    return templateObject.FindInChildren<Obstacle>(true);
}

}  // namespace

ObstacleCatalogueEntries ObstacleCatalogue::Read(std::string_view text, std::string_view source,
                                                 const ObstacleTemplates& templates) {
    ObstacleCatalogueEntries entries;
    // The last two arguments mean no callback and no exceptions. Broken text comes back as a
    // discarded value, which the next test catches.
    const json root = json::parse(text, nullptr, false);
    // The order matters: the key may be looked up only in an object, and read only once it is
    // known to exist.
    if (root.is_discarded() || !root.is_object() || !root.contains("obstacles") ||
        !root["obstacles"].is_array()) {
        ty::Log::Error(
            "obstacle catalogue '{}' is not a JSON object with an \"obstacles\" list; the store "
            "offers nothing until the file is fixed",
            source);
        return entries;
    }
    const json& list = root["obstacles"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // The kind stays empty until it has been checked, and until then Refuse prints "no kind"
        // in its place.
        EntryName who{source, i, {}};
        if (!entry.is_object()) {
            Refuse(who, "it is {}, not an object", Describe(entry));
            continue;
        }
        // get_ref throws on a value of another type, so the text test has to come before the
        // length test. The length is counted in bytes.
        if (!entry.contains("kind") || !entry["kind"].is_string() ||
            entry["kind"].get_ref<const std::string&>().size() > kMaxKindLength) {
            Refuse(who, "\"kind\" is missing, not a text or too long; name one of the hazard kinds");
            continue;
        }
        who.kind = entry["kind"].get<std::string>();
        if (!ObstacleTemplates::IsKnownKind(who.kind)) {
            std::string known;
            for (std::string_view k : ObstacleTemplates::KnownKinds())
                known += (known.empty() ? "" : ", ") + std::string(k);
            Refuse(who, "the game has no hazard of that kind (known kinds: {})", known);
            continue;
        }
        bool repeated = false;
        // Only accepted entries are compared. When the first entry of a kind was refused, a later
        // one for the same kind can still be used.
        for (const auto& e : entries)
            repeated = repeated || e->name == who.kind;
        if (repeated) {
            Refuse(who, "an earlier entry already describes this kind; keep one entry per kind");
            continue;
        }
        if (!entry.contains("id") || !ty::JsonFields::NumberProblem<int>(entry["id"], kIdRange).empty()) {
            Refuse(who, "\"id\" is {}; saved courses find hazards by it, give a whole number from {} to {}",
                   entry.contains("id") ? Describe(entry["id"]) : "missing", kIdRange.min, kIdRange.max);
            continue;
        }
        const int id = ty::JsonFields::NumberValue<int>(entry["id"]);
        bool idTaken = false;
        // The comparison reads the id from the templates of accepted entries, which each pass
        // stores there near its end. An id used only by a refused entry therefore stays free.
        for (const auto& e : entries)
            idTaken = idTaken || (e->obstaclePrefab && e->obstaclePrefab->id == id);
        if (idTaken) {
            Refuse(who, "id {} is already used by an earlier entry; every kind needs its own id", id);
            continue;
        }
        auto settings = std::make_shared<ObstacleSettings>();
        settings->name = who.kind;
        // The chain stops at the first bad amount, so an entry gets one reason in the log even
        // when several numbers are wrong.
        if (!ReadAmount(entry, "damage", settings->damage, kDamageRange, who) ||
            !ReadAmount(entry, "basePrice", settings->basePrice, kBasePriceRange, who) ||
            !ReadAmount(entry, "priceMultiplier", settings->priceMultiplier, kPriceMultiplierRange, who))
            continue;
        // The template's Price is a whole number of money units.
        if (settings->GetPrice(0) > 2.0e9f) {
            Refuse(who, "\"basePrice\" {} is too large for a price; keep it below 2000000000",
                   settings->basePrice);
            continue;
        }
        // A kind the game knows can still lack a registered template, so this test is separate
        // from the one for known kinds.
        ty::SceneObject* templateObject = templates.Find(who.kind);
        if (!templateObject) {
            Refuse(who, "no template is registered for this kind; content must register one");
            continue;
        }
        Obstacle* obstacle = ObstacleOf(*templateObject);
        if (!obstacle) {
            Refuse(who, "its template '{}' carries no Obstacle component", templateObject->Name());
            continue;
        }
        const std::string entryName = fmt::format("entry {} (\"{}\")", i, who.kind);
        const ty::JsonFields::Place place{source, entryName};
        // The kind is the starting value, put in place before ReadText looks for a "sprite" text
        // in the entry.
        settings->sprite.name = who.kind;
        ty::JsonFields::ReadText(entry, "sprite", settings->sprite.name, kMaxNameLength, place);
        settings->tuning = ObstacleTuning(who.kind);
        ReadTuning(entry, settings->tuning, who);
        settings->obstaclePrefab = obstacle;

        // Nothing can refuse the entry from here on, so the template may be changed.
        obstacle->id = id;
        obstacle->damage = settings->damage;
        obstacle->Price = int(settings->GetPrice(0));
        obstacle->ObstacleName = who.kind;
        ty::JsonFields::ReadText(entry, "name", obstacle->ObstacleName, kMaxNameLength, place);
        // Goes through the virtual method, so the fields of the kind are filled as well. It must
        // run before Unread is asked, because the kind's reads decide which keys are left over.
        obstacle->ApplyTuning(settings->tuning);
        for (const std::string& key : settings->tuning.Unread())
            ty::Log::Warning(
                "obstacle catalogue '{}': entry {} (\"{}\"): tuning \"{}\" is not read by this "
                "kind; check its spelling",
                source, i, who.kind, key);
        // The template shares the settings with the returned list. This copy has to be made before
        // the move below, which leaves the local pointer empty.
        obstacle->obstacleSettings = settings;
        entries.push_back(std::move(settings));
    }
    return entries;
}

ObstacleCatalogueEntries ObstacleCatalogue::Load(const std::filesystem::path& file,
                                                 const ObstacleTemplates& templates) {
    // The limit passed along is 1 << 20, or 1048576 bytes.
    auto text = ty::Files::ReadText(file, kMaxCatalogueBytes);
    if (!text) {
        ty::Log::Error("obstacle catalogue '{}' could not be read; the store offers nothing until it exists",
                       file.string());
        // A file that cannot be read gives the same empty list as text with a wrong root, so a
        // caller has one failure case to handle.
        return {};
    }
    // The temporary path text lives until Read returns, which is long enough for the views of it
    // that Read uses.
    return Read(*text, file.string(), templates);
}

}  // namespace KestroGames::Tumbleyard

/*
 * Keeps a small table from kind name to template object, searched from front to back. Register
 * admits only names from the fixed list and holds one entry per kind, so a second registration
 * swaps the object in place. Find then gives whatever object the entry still refers to.
 */
#include "game/Course/ObstacleTemplates.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace KestroGames::Tumbleyard {

namespace {
// The size must match the list: with too few names the rest would be empty strings, and an empty
// kind would count as known.
constexpr std::array<std::string_view, 14> kKinds = {
    ObstacleKind::Hammer,        ObstacleKind::Saw,          ObstacleKind::PressWall,
    ObstacleKind::Piston,        ObstacleKind::Spring,       ObstacleKind::Toaster,
    ObstacleKind::ElectricShock, ObstacleKind::FlameThrower, ObstacleKind::Ventilator,
    ObstacleKind::Bomb,          ObstacleKind::Pincho,       ObstacleKind::ArrowPlatform,
    ObstacleKind::ArrowsCurve,   ObstacleKind::CrushMachine};
}  // namespace

std::span<const std::string_view> ObstacleTemplates::KnownKinds() {
    return kKinds;
}

bool ObstacleTemplates::IsKnownKind(std::string_view kind) {
    return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

bool ObstacleTemplates::Register(std::string_view kind, ty::SceneObject& templateObject) {
    if (!IsKnownKind(kind)) {
        ty::Log::Warning(
            "obstacle templates: '{}' (object '{}') is not a hazard kind the game knows; not "
            "registered",
            kind, templateObject.Name());
        return false;
    }
    for (Entry& e : entries_) {
        if (e.kind == kind) {
            e.templateObject = &templateObject;
            return true;
        }
    }
    // The name is copied, so the caller's view need not outlive the call.
    entries_.push_back(Entry{std::string(kind), ty::Ref<ty::SceneObject>(&templateObject)});
    return true;
}

ty::SceneObject* ObstacleTemplates::Find(std::string_view kind) const {
    for (const Entry& e : entries_) {
        // An entry whose object is gone yields null but stays in the table, so Size still counts
        // it.
        if (e.kind == kind)
            return e.templateObject.Get();
    }
    return nullptr;
}

}  // namespace KestroGames::Tumbleyard

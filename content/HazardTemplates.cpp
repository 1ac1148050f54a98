#include "content/HazardTemplates.h"

#include <array>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"

namespace content {

using ty::SceneObject;

const SceneObject* HazardTemplate(std::string_view kind) {
    // Templates belong to the scene that built them; a Ref reads empty once a scene load freed them.
    static std::array<ty::Ref<SceneObject>, std::size(kHazardKinds)> built;
    for (size_t i = 0; i < std::size(kHazardKinds); ++i) {
        if (kind != kHazardKinds[i].name)
            continue;
        SceneObject* cached = built[i].Get();
        if (!cached || cached->IsDestroyed()) {
            cached = &kHazardKinds[i].build();
            built[i] = cached;
        }
        return cached;
    }
    std::string known;
    for (const HazardKind& k : kHazardKinds)
        known += std::string(known.empty() ? "" : ", ") + k.name;
    ty::Log::Warning("hazard template '{}' is unknown; known kinds are {}; nothing is placed", kind, known);
    return nullptr;
}

void RegisterHazardTemplates(KestroGames::Tumbleyard::ObstacleTemplates& templates) {
    for (const HazardKind& k : kHazardKinds) {
        const char* kind = k.name;
        // Only kinds whose behaviour exists are registered; the others stay looks for the hazards scene.
        SceneObject* hazard = const_cast<SceneObject*>(HazardTemplate(kind));
        if (hazard && hazard->Get<KestroGames::Tumbleyard::Obstacle>())
            templates.Register(kind, *hazard);
    }
}

}  // namespace content

/*
 * Builds one engine on the first call, with a scene whose setup fills a shared set of hazard
 * templates, and hands out the same pair of pointers from then on.
 */
#include "fuzz/FuzzGame.h"

#include "content/CourseLayers.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Scenes.h"
#include "fuzz/FuzzScratch.h"

namespace fuzz {

FuzzGame& Game() {
    static FuzzGame game = [] {
        QuietLog();
        ty::EngineOptions options;
        options.dataFolder = ScratchFolder() / "data";
        options.seed = 1;
        // Never destroyed: the engine's handle table is a static of its own, gone before ours at exit.
        auto* engine = new ty::Engine(options);
        // The scene callback keeps this raw pointer, so the templates must live as long as the
        // engine does.
        auto* templates = new KestroGames::Tumbleyard::ObstacleTemplates;
        const int scene = engine->GetScenes().Register("fuzz", [templates] {
            content::InstallGameSystems(ty::Engine::Current());
            content::DefineCourseLayers();
            // Registration comes before the catalogue, whose entries tune templates that are
            // already registered.
            content::RegisterHazardTemplates(*templates);
            content::LoadObstacleCatalogue(*templates);
        });
        engine->GetScenes().LoadNow(scene);
        return FuzzGame{engine, templates};
    }();
    return game;
}

}  // namespace fuzz

/*
 * Sets up a display scene: the course's camera, sun and backdrop, five wooden shelves, and one
 * unturned clone per row of kShowings. Order matters in BuildHazardsScene: layers are defined
 * before the shelves are put on one, and the catalogue is loaded into the registered templates
 * before they are cloned. HazardTemplate hands back the same cached objects that were registered,
 * so the clones come from those and not from fresh builds.
 */
#include "content/HazardsScene.h"

#include "content/CourseLayers.h"
#include "content/CourseScene.h"
#include "content/CourseStage.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleTemplates.h"

namespace content {

namespace {

using ty::Vec3;

struct Showing {
    const char* kind;
    Vec3 position;  // where the template's origin goes: each stands on its shelf
};

// Shelves of two, left and right of the course plane's middle as the course camera sees it (it shows y from
// about -6 to 22).
constexpr float kLeft = -3.6f, kRight = 3.6f, kHighShelf = 18.0f, kTopShelf = 13.0f, kMiddleShelf = 7.5f,
                kBottomShelf = 2.0f, kLowShelf = -4.0f;
// Where a template's origin is not at its foot, the row adds a lift to the shelf height. The bomb,
// of radius 0.45, goes at 13 + 0.45 so that it touches the shelf.
const Showing kShowings[] = {
    {"hammer", {0, kTopShelf, kLeft}},
    {"saw", {0, kTopShelf + 0.8f, kRight}},
    {"pressWall", {0, kMiddleShelf + 0.86f, kLeft}},
    {"piston", {0, kMiddleShelf, kRight}},
    {"spring", {0, kBottomShelf + 0.66f, kLeft}},
    {"toaster", {0, kBottomShelf + 0.08f, kRight}},
    // The field and effect hazards stand between them, in the middle of each shelf.
    {"electricShock", {0, kTopShelf, -0.4f}},
    {"bomb", {0, kTopShelf + 0.45f, 1.85f}},
    {"flameThrower", {0, kMiddleShelf + 0.68f, -0.3f}},
    {"ventilator", {0, kBottomShelf, 0.0f}},
    {"pincho", {0, kHighShelf, kLeft}},
    {"arrowPlatform", {0, kHighShelf, kRight}},
    {"arrowsCurve", {0, kLowShelf + 0.6f, kLeft - 0.4f}},
    {"crushMachine", {0, kLowShelf + 0.4f, kRight}},
};

void BuildStage() {
    BuildCourseCamera();
    BuildCourseSun();
    BuildCourseBackdrop();

    ty::MaterialRef wood = Paint("shelf wood", {0.78f, 0.56f, 0.34f, 1.0f});
    for (float y : {kHighShelf, kTopShelf, kMiddleShelf, kBottomShelf, kLowShelf}) {
        ty::SceneObject& shelf = ty::SceneObject::Create("Shelf");
        shelf.SetLayer(CourseLayer::Ground);
        // The box is 0.3 thick, so setting its middle 0.15 lower puts its top exactly at y: the
        // shelf for 13 fills 12.7 to 13.
        shelf.GetTransform().SetPosition({0.0f, y - 0.15f, 0.0f});
        shelf.Add<ty::MeshRenderer>(ty::Meshes::Box({1.6f, 0.3f, 14.0f}), wood);
    }
}

}  // namespace

void BuildHazardsScene() {
    InstallGameSystems(ty::Engine::Current());
    DefineCourseLayers();
    BuildStage();
    KestroGames::Tumbleyard::ObstacleTemplates templates;
    RegisterHazardTemplates(templates);
    LoadObstacleCatalogue(templates);
    for (const Showing& s : kShowings) {
        const ty::SceneObject* hazard = HazardTemplate(s.kind);
        // An unknown kind has already been logged by HazardTemplate; its place stays empty and the
        // rest are still shown.
        if (!hazard)
            continue;
        ty::SceneObject& shown = ty::Clone(*hazard, s.position, ty::IdentityRotation());
        if (auto* obstacle = shown.Get<KestroGames::Tumbleyard::Obstacle>())
            obstacle->SetConvex(false);
    }
}

}  // namespace content

#include "content/HazardsScene.h"

#include "content/CourseStage.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/CourseLayers.h"
#include "content/CourseScene.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderSystem.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleCatalogue.h"
#include "game/Course/ObstacleTemplates.h"

namespace content {

namespace {

using ty::Vec3;

struct Showing {
    const char* kind;
    Vec3 position;  // where the template's origin goes: each stands on its shelf
};

// Three shelves of two, left and right of the course plane's middle as the course camera sees it.
constexpr float kLeft = -3.6f, kRight = 3.6f, kTopShelf = 13.0f, kMiddleShelf = 7.5f, kBottomShelf = 2.0f;
const Showing kShowings[] = {
    {"hammer", {0, kTopShelf, kLeft}},
    {"saw", {0, kTopShelf + 0.8f, kRight}},
    {"pressWall", {0, kMiddleShelf + 0.86f, kLeft}},
    {"piston", {0, kMiddleShelf, kRight}},
    {"spring", {0, kBottomShelf + 0.66f, kLeft}},
    {"toaster", {0, kBottomShelf + 0.08f, kRight}},
};

// Moves a hazard's parts the way its kind will, so the pivots, plates, pistons, coil and toast can be
// judged in motion; the kinds' own components do the real work on the course.
class MotionPreview : public ty::Component {
  public:
    explicit MotionPreview(std::string kind) : kind_(std::move(kind)) {}

    void OnFrame() override {
        const float t = ty::Time::Now(), wave = 0.5f - 0.5f * std::cos(t * 2.0f);
        ty::SceneObject& root = GetObject();
        if (kind_ == "hammer") {
            root.GetTransform().SetLocalEuler({-80.0f * wave, 0, 0});
        } else if (kind_ == "pressWall") {
            const float z = HazardLayout::kPressOpenHalfGap +
                            (HazardLayout::kPressClosingDistance - HazardLayout::kPressOpenHalfGap) * wave;
            Move("Plate A", {0, 0, -z});
            Move("Plate B", {0, 0, z});
        } else if (kind_ == "piston") {
            for (int i = 1; i <= HazardLayout::kPistonCount; ++i) {
                const float lift = 0.5f - 0.5f * std::cos(t * 3.0f - 0.6f * float(i));
                const std::string n = std::to_string(i);
                const ty::Vec3 a =
                    Find("Target " + n)->LocalPosition() - Vec3(0, HazardLayout::kPistonStroke, 0);
                Move("Piston " + n, a + Vec3(0, HazardLayout::kPistonStroke * lift, 0));
            }
        } else if (kind_ == "spring") {
            const Vec3 a = HazardLayout::SpringRestTop(), b = HazardLayout::SpringExtendedTop();
            Move("Top plate", a + (b - a) * wave);
            if (ty::Transform* coil = Find("Coil"))
                coil->GetObject().Get<ty::SkinnedMeshRenderer>()->SetBlendShapeWeight(1, 100.0f * wave);
        } else if (kind_ == "toaster") {
            if (auto* anim = root.Get<ty::AnimationController>(); anim && anim->IsInState("idle"))
                anim->SetTrigger("toast");
        }
    }

  private:
    ty::Transform* Find(const std::string& name) {
        for (ty::Transform* child : GetTransform().Children()) {
            if (child->GetObject().Name() == name)
                return child;
        }
        return nullptr;
    }
    void Move(const std::string& name, const Vec3& local) {
        if (ty::Transform* part = Find(name))
            part->SetLocalPosition(local);
    }

    std::string kind_;
};

void BuildStage() {
    BuildCourseCamera();
    BuildCourseSun();
    BuildCourseBackdrop();

    ty::MaterialRef wood = Paint("shelf wood", {0.78f, 0.56f, 0.34f, 1.0f});
    for (float y : {kTopShelf, kMiddleShelf, kBottomShelf}) {
        ty::SceneObject& shelf = ty::SceneObject::Create("Shelf");
        shelf.SetLayer(CourseLayer::Ground);
        shelf.GetTransform().SetPosition({0.0f, y - 0.15f, 0.0f});
        shelf.Add<ty::MeshRenderer>(ty::Meshes::Box({1.6f, 0.3f, 14.0f}), wood);
    }
}

// Tunes the kinds that have their behaviour from the catalogue file; the others are shown as looks with a
// preview motion, and their entries would only be refused for want of a template.
void TuneRegisteredKinds(const KestroGames::Tumbleyard::ObstacleTemplates& templates) {
    const std::filesystem::path file = ObstacleCatalogueFile();
    std::ifstream in(file);
    nlohmann::json catalogue = nlohmann::json::parse(in, nullptr, false);
    if (!catalogue.is_object() || !catalogue.contains("obstacles") || !catalogue["obstacles"].is_array()) {
        LoadObstacleCatalogue(templates);  // names the fault in the log
        return;
    }
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& entry : catalogue["obstacles"]) {
        const bool registered = entry.is_object() && entry.contains("kind") && entry["kind"].is_string() &&
                                templates.Find(entry["kind"].get<std::string>());
        if (registered)
            kept.push_back(entry);
    }
    catalogue["obstacles"] = std::move(kept);
    KestroGames::Tumbleyard::ObstacleCatalogue::Read(catalogue.dump(), file.string(), templates);
}

}  // namespace

void BuildHazardsScene() {
    InstallGameSystems(ty::Engine::Current());
    DefineCourseLayers();
    BuildStage();
    KestroGames::Tumbleyard::ObstacleTemplates templates;
    RegisterHazardTemplates(templates);
    TuneRegisteredKinds(templates);
    for (const Showing& s : kShowings) {
        const ty::SceneObject* hazard = HazardTemplate(s.kind);
        if (!hazard)
            continue;
        ty::SceneObject& shown = ty::Clone(*hazard, s.position, ty::IdentityRotation());
        // A kind with its behaviour moves itself; the preview stands in for the others.
        if (auto* obstacle = shown.Get<KestroGames::Tumbleyard::Obstacle>())
            obstacle->SetConvex(false);
        else
            shown.Add<MotionPreview>(s.kind);
    }
}

}  // namespace content

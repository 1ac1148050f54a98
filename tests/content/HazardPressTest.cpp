// Every hazard can be picked up by a press on anything it draws: through the course camera, the course's
// side walls and the engine's press routing, points on each visible part of each kind reach the placement
// controller with that hazard, whether the hazard is placed or being placed (edit mode).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "content/CourseLayers.h"
#include "content/CourseScene.h"
#include "content/CourseStage.h"
#include "content/GameSystems.h"
#include "content/HazardTemplates.h"
#include "content/ObstacleCatalogueFile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/press/PressArea.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstaclePlacement.h"
#include "game/Course/ObstacleTemplates.h"
#include "support/EngineTest.h"

namespace {

using KestroGames::Tumbleyard::DragObstacleHelper;
using KestroGames::Tumbleyard::Obstacle;
using KestroGames::Tumbleyard::ObstaclePlacement;
using ty::SceneObject;
using ty::Vec2;
using ty::Vec3;

// The course editor is built elsewhere; this one only notes whom it was asked to move.
class RecordingPlacement : public ObstaclePlacement {
  public:
    std::vector<Obstacle*> moved;
    void MoveSelectedObstacle(Obstacle* obstacle) override { moved.push_back(obstacle); }
};

// Where the ray from the camera first meets one of the mesh's triangles in world space (Möller–Trumbore,
// both faces), if it does.
std::optional<float> RayMeetsMesh(const ty::Ray& ray, const ty::Mesh& mesh, const ty::Mat4& toWorld) {
    std::optional<float> nearest;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = Vec3(toWorld * ty::Vec4(mesh.positions[mesh.indices[t]], 1.0f));
        const Vec3 b = Vec3(toWorld * ty::Vec4(mesh.positions[mesh.indices[t + 1]], 1.0f));
        const Vec3 c = Vec3(toWorld * ty::Vec4(mesh.positions[mesh.indices[t + 2]], 1.0f));
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(ray.direction, e2);
        const float det = glm::dot(e1, p);
        if (std::fabs(det) < 1e-12f)
            continue;
        const Vec3 s = ray.origin - a;
        const float u = glm::dot(s, p) / det;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(ray.direction, q) / det;
        const float distance = glm::dot(e2, q) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f || distance <= 0.0f)
            continue;
        if (!nearest || distance < *nearest)
            nearest = distance;
    }
    return nearest;
}

struct ScreenRect {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
};

ScreenRect OnScreen(const ty::Camera& camera, const ty::Bounds& local, const ty::Mat4& toWorld) {
    ScreenRect r;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                     (corner & 4) ? local.max.z : local.min.z);
        const Vec2 s(camera.WorldToScreen(Vec3(toWorld * ty::Vec4(p, 1.0f))));
        r.min = glm::min(r.min, s);
        r.max = glm::max(r.max, s);
    }
    return r;
}

// A point to aim at: a cell of a grid over one drawn part's rectangle on screen.
struct Aim {
    const ty::MeshRenderer* part;
    Vec2 cell;
};

// At least a point across on screen.
bool Shows(const ty::Camera& camera, const ty::MeshRenderer& part) {
    const ty::MeshRef& mesh = part.DrawnMesh();
    if (!part.IsActiveAndEnabled() || !mesh || mesh->indices.empty())
        return false;
    const ScreenRect rect = OnScreen(camera, mesh->ComputeBounds(), part.GetTransform().LocalToWorld());
    return rect.max.x - rect.min.x >= 1.0f && rect.max.y - rect.min.y >= 1.0f;
}

// Where the aim lies on screen now, if the camera's ray through it meets the part's own triangles there
// (a point between a toaster's feet is no point on them).
std::optional<Vec2> OnPart(const ty::Camera& camera, const Aim& aim) {
    if (!Shows(camera, *aim.part))
        return std::nullopt;
    const ty::MeshRef& mesh = aim.part->DrawnMesh();
    const ty::Mat4 toWorld = aim.part->GetTransform().LocalToWorld();
    const ScreenRect rect = OnScreen(camera, mesh->ComputeBounds(), toWorld);
    const Vec2 screen = glm::mix(rect.min, rect.max, aim.cell);
    if (!RayMeetsMesh(camera.ScreenRay(screen), *mesh, toWorld))
        return std::nullopt;
    return screen;
}

// Three by three cells on every drawn part of the hazard.
std::vector<Aim> GridOnEveryPart(const SceneObject& hazard) {
    static constexpr float kGrid[] = {0.12f, 0.5f, 0.88f};
    std::vector<ty::MeshRenderer*> renderers;
    hazard.FindAllInChildren<ty::MeshRenderer>(renderers, false);
    std::vector<Aim> aims;
    for (const ty::MeshRenderer* renderer : renderers) {
        for (float fx : kGrid) {
            for (float fy : kGrid)
                aims.push_back({renderer, Vec2(fx, fy)});
        }
    }
    return aims;
}

// The whole hazard's rectangle on screen, from every drawn part.
ScreenRect HazardOnScreen(const ty::Camera& camera, const SceneObject& hazard) {
    std::vector<ty::MeshRenderer*> renderers;
    hazard.FindAllInChildren<ty::MeshRenderer>(renderers, false);
    ScreenRect all;
    for (const ty::MeshRenderer* renderer : renderers) {
        if (!renderer->DrawnMesh())
            continue;
        const ScreenRect r =
            OnScreen(camera, renderer->DrawnMesh()->ComputeBounds(), renderer->GetTransform().LocalToWorld());
        all.min = glm::min(all.min, r.min);
        all.max = glm::max(all.max, r.max);
    }
    // A trigger reaches past what is drawn (a flame's reach, a field's band), and a press on it picks the
    // hazard up too.
    std::vector<ty::Collider*> colliders;
    hazard.FindAllInChildren<ty::Collider>(colliders, false);
    for (const ty::Collider* collider : colliders) {
        const ScreenRect r = OnScreen(camera, collider->WorldBounds(), ty::Mat4(1.0f));
        all.min = glm::min(all.min, r.min);
        all.max = glm::max(all.max, r.max);
    }
    return all;
}

class HazardPressTest : public ty::testing::EngineTest {
  protected:
    // Where each hazard stands: straight ahead of the course camera's opening view.
    static Vec3 Spot() { return content::CourseLayout::CameraPosition() + Vec3(30.0f, -1.0f, 0.0f); }

    void SetUp() override {
        EngineTest::SetUp();
        LoadScene([this] {
            content::InstallGameSystems(ty::Engine::Current());
            content::DefineCourseLayers();
            content::BuildCourseSideWalls();
            camera_ = &content::BuildCourseCamera(content::CourseLayout::CameraPosition(),
                                                  content::CourseLayout::kCameraFieldOfView);
            // Tuned as on the course, so the kinds move as they do there.
            KestroGames::Tumbleyard::ObstacleTemplates templates;
            content::RegisterHazardTemplates(templates);
            content::LoadObstacleCatalogue(templates);
            placement_ = &SceneObject::Create("Editor").Add<RecordingPlacement>();
            ObstaclePlacement::Instance = placement_;
        });
    }

    // A live copy of the kind. Held still (no physics steps, no motion), or left moving with frames of
    // one physics step each: then the step at the start of a press's frame puts every collider where the
    // part was drawn when the point was taken, as the frame after a drawn one does in play.
    SceneObject& Place(const char* kind, bool editMode, bool moving) {
        const SceneObject* t = content::HazardTemplate(kind);
        EXPECT_NE(t, nullptr) << kind;
        SceneObject& hazard = ty::Clone(*t, Spot(), ty::IdentityRotation());
        if (editMode) {
            if (Obstacle* obstacle = hazard.Get<Obstacle>())
                obstacle->SetConvex(true);
        }
        RunFrames(3);
        if (moving) {
            frame_ = float(ty::Time::PhysicsStep());
            RunSeconds(0.5, frame_);
        } else {
            ty::Time::SetScale(0.0f);
            RunFrames(1);
        }
        return hazard;
    }

    void Remove(SceneObject& hazard) {
        ty::Time::SetScale(1.0f);
        frame_ = kFrame;
        ty::Destroy(hazard);
        RunFrames(1);
    }

    // What a press at `screen` asked the placement controller to move.
    std::vector<Obstacle*> PressAt(Vec2 screen) {
        placement_->moved.clear();
        Input().PressAt(screen);
        RunFrames(1, frame_);
        Input().Release();
        RunFrames(1, frame_);
        return placement_->moved;
    }

    ty::Camera* camera_ = nullptr;
    RecordingPlacement* placement_ = nullptr;
    float frame_ = kFrame;
};

TEST_F(HazardPressTest, APressOnAnyVisiblePartOfEveryKindPicksThatHazardUp) {
    struct Mode {
        const char* name;
        bool edit;
        bool moving;  // pressed while its parts move on their own (about 4 s of presses)
    };
    const Mode modes[] = {{"placed", false, false}, {"being placed", true, false}, {"moving", false, true}};
    for (const content::HazardKind& kind : content::kHazardKinds) {
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(kind.name) + ", " + mode.name);
            SceneObject& hazard = Place(kind.name, mode.edit, mode.moving);
            Obstacle* obstacle = hazard.Get<Obstacle>();
            ASSERT_NE(obstacle, nullptr) << "a hazard without its kind's component cannot be moved";

            const std::vector<Aim> aims = GridOnEveryPart(hazard);
            std::vector<const ty::MeshRenderer*> pressed;
            for (const Aim& aim : aims) {
                const std::optional<Vec2> screen = OnPart(*camera_, aim);
                if (!screen)
                    continue;
                pressed.push_back(aim.part);
                const std::vector<Obstacle*> moved = PressAt(*screen);
                EXPECT_TRUE(moved.size() == 1 && moved[0] == obstacle)
                    << "a press on " << aim.part->GetObject().Name() << " at (" << screen->x << ", "
                    << screen->y << ") asked to move " << moved.size() << " hazards";
            }
            // Every part that shows (a heat light that is off does not) had a point on it somewhere.
            for (size_t i = 0; !mode.moving && i < aims.size(); i += 9) {
                const ty::MeshRenderer* part = aims[i].part;
                if (Shows(*camera_, *part)) {
                    EXPECT_NE(std::find(pressed.begin(), pressed.end(), part), pressed.end())
                        << part->GetObject().Name();
                }
            }
            EXPECT_GT(pressed.size(), 8u);

            // Beside the hazard there is only sky: the test's presses can miss.
            const ScreenRect all = HazardOnScreen(*camera_, hazard);
            const float middleY = 0.5f * (all.min.y + all.max.y);
            EXPECT_TRUE(PressAt({all.min.x - 8.0f, middleY}).empty());
            EXPECT_TRUE(PressAt({all.max.x + 8.0f, middleY}).empty());
            Remove(hazard);
        }
    }
}

// Whatever a press can land on below a hazard's root — a collider of a part, or a press area — hands the
// press to the hazard: a part without the helper would swallow it (the pistons' heads hide behind the push
// zone at rest, so only this shows it there). Press areas are no colliders: the edit pass never sees them.
TEST_F(HazardPressTest, EveryPartAPressCanLandOnHandsItToItsHazard) {
    for (const content::HazardKind& kind : content::kHazardKinds) {
        SCOPED_TRACE(kind.name);
        SceneObject& hazard = ty::Clone(*content::HazardTemplate(kind.name), Spot(), ty::IdentityRotation());
        Obstacle* obstacle = hazard.Get<Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        std::vector<ty::Collider*> colliders;
        hazard.FindAllInChildren<ty::Collider>(colliders, true);
        std::vector<ty::PressArea*> areas;
        hazard.FindAllInChildren<ty::PressArea>(areas, true);
        std::vector<const SceneObject*> catchers;
        for (const ty::Collider* c : colliders)
            catchers.push_back(&c->GetObject());
        for (const ty::PressArea* a : areas)
            catchers.push_back(&a->GetObject());
        for (const SceneObject* part : catchers) {
            if (part == &hazard)
                continue;
            const auto* helper = part->Get<DragObstacleHelper>();
            ASSERT_NE(helper, nullptr) << part->Name() << " swallows presses";
            EXPECT_EQ(helper->obstacle.Get(), obstacle) << part->Name();
        }
        EXPECT_EQ(obstacle->colliders.size(), colliders.size());
        ty::Destroy(hazard);
        RunFrames(1);
    }
}

}  // namespace

/*
 * Sets up the surroundings of the play plane x = 0: a camera looking along +x, a sun, a collider
 * on either side and a coloured plane behind. The functions do not depend on each other, so their
 * order is free, but each call creates new scene objects. The overloads without arguments pass
 * default values to the full ones.
 */
#include "content/CourseStage.h"

#include <algorithm>
#include <utility>

#include "content/CourseLayers.h"
#include "content/CourseLook.h"
#include "content/CourseScene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

namespace content {

using ty::Vec3;

ty::MaterialRef Paint(const char* name, ty::Vec4 color, float shininess) {
    ty::MaterialRef m = ty::Material::Create(name, color);
    m->shininess = shininess;
    return m;
}

ty::Camera& BuildCourseCamera() {
    return BuildCourseCamera(CourseLayout::OverviewCameraPosition(), CourseLayout::kOverviewFieldOfView);
}

ty::Camera& BuildCourseCamera(Vec3 position, float fieldOfView) {
    ty::SceneObject& o = ty::SceneObject::Create("Course camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(position);
    // The target is relative to the position, so the view stays level and square to the plane
    // wherever the camera stands.
    o.GetTransform().LookAt(position + Vec3(1, 0, 0));
    ty::Camera& camera = o.Add<ty::Camera>();
    camera.SetFieldOfView(fieldOfView);
    camera.SetClearColor({0.62f, 0.76f, 0.9f, 1.0f});
    return camera;
}

void BuildCourseSun() {
    BuildCourseSun(CourseLook{});
}

void BuildCourseSun(const CourseLook& look) {
    ty::SceneObject& sun = ty::SceneObject::Create("Sun");
    // Points the light downwards, away from the camera and towards +z.
    sun.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(Vec3(1.0f, -1.6f, 0.6f)), Vec3(0, 1, 0)));
    ty::Light& light = sun.Add<ty::Light>();
    light.color = look.lightColor;
    light.intensity = look.lightIntensity;
    light.shadowArea = 18.0f;
}

void BuildCourseSideWalls() {
    // Half the wall's 0.2 thickness is added, so the inner face, not the centre, stands at
    // kWallHalfGap.
    const float x = CourseLayout::kWallHalfGap + 0.1f;
    for (const auto& [name, side] : {std::pair{"Wall left", -1.0f}, std::pair{"Wall right", 1.0f}}) {
        ty::SceneObject& wall = ty::SceneObject::Create(name);
        wall.SetLayer(CourseLayer::Wall);
        wall.GetTransform().SetPosition({side * x, 10.0f, 0.0f});
        wall.GetTransform().SetEuler({0.0f, 0.0f, 0.0f});
        wall.Add<ty::BoxCollider>().SetSize({0.2f, 40.0f, 60.0f});
    }
}

void BuildCourseBackdrop() {
    BuildCourseBackdrop(CourseLook{});
}

void BuildCourseBackdrop(const CourseLook& look) {
    // The first course's wall reaches 13 m above its start; a taller course keeps that margin.
    const float rise = look.figureStart.y - CourseLook{}.figureStart.y;
    // Height grows by the rise and the centre by half of it, so the lower edge stays at -12: a
    // rise of 10 gives height 50 centred at 13, reaching 38 instead of 28. A lower start leaves
    // the size unchanged.
    const float height = 40.0f + std::max(rise, 0.0f);
    ty::SceneObject& backdrop = ty::SceneObject::Create("Backdrop");
    backdrop.GetTransform().SetPosition({3.0f, 8.0f + 0.5f * std::max(rise, 0.0f), 0.0f});
    backdrop.GetTransform().SetEuler({0.0f, 0.0f, 90.0f});
    backdrop.Add<ty::MeshRenderer>(ty::Meshes::Plane({height, 60.0f}), Paint("sky wall", look.backdropColor));
}

}  // namespace content

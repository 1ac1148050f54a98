// "ventilator" (1.6 across, 3.45 tall with its wind): the root is the middle of the housing's bottom.
// "Housing" is a low box with a "Grille" on top at kFanTop; "Rotor" (its four "Blade"s pitched so that
// they show turning from the camera) spins about y above the grille (SpinningPart, the look only).
// "Wind" is the wind's frame (its up axis is the wind's direction, straight up: the windField); its
// "Streak"s rise through the wind and start again at the bottom (WindStreaks). Colliders, all on the
// root: the housing's box (rotor included) and the wind's box trigger above it, kWindHeight tall.
#include "content/HazardTemplates.h"

#include "content/HazardSounds.h"
#include "content/SpinningPart.h"
#include "content/WindStreaks.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/Ventilator.h"

namespace content {

using namespace hazard_parts;

SceneObject& BuildVentilatorTemplate() {
    SceneObject& root = NewHazard("Ventilator");
    AddHitSounds(root, HazardSounds::FanHum());
    auto& fan = root.Add<KestroGames::Tumbleyard::Ventilator>();

    const float top = HazardLayout::kFanTop, halfWidth = HazardLayout::kWindHalfWidth,
                height = HazardLayout::kWindHeight;
    MaterialRef body = Paint("fan housing", {0.2f, 0.55f, 0.85f, 1.0f}, 0.5f);
    MaterialRef dark = DarkSteel();
    Shape("Housing", root, Meshes::Box({0.7f, top - 0.1f, 2.0f * halfWidth + 0.2f}), body,
          {0, 0.5f * (top - 0.1f), 0});
    Shape("Grille", root, Meshes::Box({0.72f, 0.1f, 2.0f * halfWidth + 0.22f}), dark, {0, top - 0.05f, 0});
    Shape("Badge", root, Meshes::Box({0.02f, 0.12f, 0.5f}), Paint("fan badge", {0.95f, 0.95f, 0.98f, 1}),
          {-0.36f, 0.5f * (top - 0.1f), 0});

    SceneObject& rotor = Part("Rotor", root, {0, top + 0.08f, 0});
    rotor.Add<SpinningPart>(Vec3(0, 1, 0), 540.0f);
    Shape("Hub", rotor, Meshes::Cylinder(0.1f, 0.08f), dark, Vec3(0.0f));
    MaterialRef blade = Paint("fan blade", {0.92f, 0.93f, 0.96f, 1.0f}, 0.6f);
    for (int i = 0; i < 4; ++i) {
        SceneObject& arm = Part("Arm", rotor, Vec3(0.0f), {0.0f, 90.0f * float(i), 0.0f});
        // Pitched 35° about its own length, as a fan's blades are; from the side that shows as a flicker.
        Shape("Blade", arm, Meshes::Box({0.2f, 0.03f, 0.55f}), blade, {0, 0, 0.35f}, {0.0f, 0.0f, 35.0f});
    }

    SceneObject& wind = Part("Wind", root, {0, top, 0});
    fan.windField = &wind.GetTransform();
    auto& streaks = wind.Add<WindStreaks>();
    streaks.speed = 3.5f;
    streaks.length = height;
    MaterialRef air = Paint("fan wind", {0.92f, 0.97f, 1.0f, 0.55f}, 0.0f);
    air->unlit = true;
    const float zs[] = {-0.5f, -0.15f, 0.2f, 0.55f, -0.35f, 0.4f};
    for (int i = 0; i < 6; ++i) {
        SceneObject& streak = Shape("Streak", wind, Meshes::Box({0.02f, 0.6f, 0.05f}), air,
                                    {-0.2f, height * float(i) / 6.0f, zs[i]});
        streak.Get<ty::MeshRenderer>()->castShadows = false;
    }

    Box(root, {0.72f, top + 0.16f, 2.0f * halfWidth + 0.22f}, {0, 0.5f * (top + 0.16f), 0});
    Box(root, {0.8f, height, 2.0f * halfWidth}, {0, top + 0.16f + 0.5f * height, 0}).SetTrigger(true);
    Finish(root);
    Equip(fan);
    return root;
}

}  // namespace content

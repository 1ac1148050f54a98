// HazardTemplates: the looks and colliders of the hazards, built from the engine's primitives, one template
// per kind. The kinds' components and their tuning are added on top of these
// (the catalogue finds a template by kind name through HazardTemplate).
//
// Every template lies in the course plane (x = 0) and is seen from -x (screen right is +z, up is +y); sizes
// are in metres next to a figure 1.8 m tall. Every object of a template is on layer "Obstacle". Solid
// parts are 0.6–0.8 m deep along x so that a figure tumbling near the plane always meets them. The root of
// each template carries the hit sounds: kHitSources AudioSources sharing the kind's synthesised clip, used
// in turn. Colliders are boxes and capsules — a frame is a few boxes on the root, in the root's own frame —
// except the saw's disc, a concave mesh on the root and its last component (the edit-mode convex pass ends
// at it). The root is an Assembly, so the hazard's own parts never test against each
// other. Parts that move on their own carry a kinematic RigidBody, so their contacts arrive on that part's
// object; static colliders and triggers sit on the root, whose contacts arrive on the root.
//
// Each kind is built in its own file, content/hazards/<Kind>Template.cpp, which describes its parts; the
// shared builders are content/hazards/TemplateParts.h. A new kind is its file, its Build function below
// and its row in kHazardKinds.

#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace ty {
class SceneObject;
}
namespace KestroGames::Tumbleyard {
class ObstacleTemplates;
}

namespace content {

struct HazardLayout {
    static constexpr int kHitSources = 4;

    static constexpr float kHammerHeadHeight = 1.85f;
    static constexpr float kSawColliderRadius = 0.7f;
    static constexpr float kPressOpenHalfGap = 0.9f;
    static constexpr float kPressPlateThickness = 0.2f;
    static constexpr float kPressClosingDistance = 0.12f;
    static constexpr int kPistonCount = 3;
    static constexpr float kPistonStroke = 0.7f;
    static ty::Vec3 SpringRestTop() { return {0.03f, 0.199f, 0.0f}; }
    static ty::Vec3 SpringExtendedTop() { return {0.03f, 1.2f, 0.0f}; }
    static constexpr float kToastSeconds = 2.0f;
    // The electric field: posts at z = ±kShockPostZ; hips between the band's markers are shocked, hips in
    // the field above or below it jolted. The drag turns about the field's middle (its minZ marker).
    static constexpr float kShockPostZ = 1.0f;
    static constexpr float kShockFieldBottom = 0.15f;
    static constexpr float kShockFieldTop = 2.05f;
    static constexpr float kShockBandBottom = 0.75f;
    static constexpr float kShockBandTop = 1.45f;
    // The flame thrower: the flame leaves the nozzle at z = kFlameStartZ and reaches kFlameLength along +z.
    static constexpr float kFlameStartZ = 0.35f;
    static constexpr float kFlameLength = 2.0f;
    static constexpr float kFlameHalfHeight = 0.4f;
    // The fan: its wind rises from the housing's top at kFanTop for kWindHeight.
    static constexpr float kFanTop = 0.45f;
    static constexpr float kWindHeight = 3.0f;
    static constexpr float kWindHalfWidth = 0.7f;
    static constexpr float kBombRadius = 0.45f;
    static constexpr int kPinchoSpikes = 7;
    static constexpr float kPinchoBaseTop = 0.25f;
    static constexpr float kPinchoSpikeHeight = 0.45f;
    static constexpr float kArrowPadHeight = 0.3f;
    static constexpr int kArrowsCurveWaypoints = 6;
    static constexpr int kCrushMachineWaypoints = 4;
};

// Each makes a new template (SceneObject::CreateTemplate) in the current scene.
ty::SceneObject& BuildHammerTemplate();
ty::SceneObject& BuildSawTemplate();
ty::SceneObject& BuildPressWallTemplate();
ty::SceneObject& BuildPistonTemplate();
ty::SceneObject& BuildSpringTemplate();
ty::SceneObject& BuildToasterTemplate();
ty::SceneObject& BuildElectricShockTemplate();
ty::SceneObject& BuildFlameThrowerTemplate();
ty::SceneObject& BuildVentilatorTemplate();
ty::SceneObject& BuildBombTemplate();
ty::SceneObject& BuildPinchoTemplate();
ty::SceneObject& BuildArrowPlatformTemplate();
ty::SceneObject& BuildArrowsCurveTemplate();
ty::SceneObject& BuildCrushMachineTemplate();

struct HazardKind {
    const char* name;
    ty::SceneObject& (*build)();
};

// Every kind, by the name the catalogue and the course files use.
inline constexpr HazardKind kHazardKinds[] = {
    {"hammer", &BuildHammerTemplate},
    {"saw", &BuildSawTemplate},
    {"pressWall", &BuildPressWallTemplate},
    {"piston", &BuildPistonTemplate},
    {"spring", &BuildSpringTemplate},
    {"toaster", &BuildToasterTemplate},
    {"electricShock", &BuildElectricShockTemplate},
    {"flameThrower", &BuildFlameThrowerTemplate},
    {"ventilator", &BuildVentilatorTemplate},
    {"bomb", &BuildBombTemplate},
    {"pincho", &BuildPinchoTemplate},
    {"arrowPlatform", &BuildArrowPlatformTemplate},
    {"arrowsCurve", &BuildArrowsCurveTemplate},
    {"crushMachine", &BuildCrushMachineTemplate},
};

// The template of a kind by its name, built on the first ask in each scene and shared afterwards; an
// unknown name is logged and gives null.
const ty::SceneObject* HazardTemplate(std::string_view kind);

// Registers every kind's template that carries its behaviour, under its kind name, so the catalogue
// (content::LoadObstacleCatalogue) can tune them.
void RegisterHazardTemplates(KestroGames::Tumbleyard::ObstacleTemplates& templates);

}  // namespace content

#include "content/hazards/TrackParts.h"

#include <cmath>
#include <string>

#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/Course/ArrowsCurve.h"

namespace content::hazard_parts {

namespace {
// Behind the figure's plane, so the figure is drawn over the track.
constexpr float kStripX = 0.32f, kChevronX = kStripX - 0.035f;
constexpr float kStripWidth = 0.45f;
}  // namespace

void LayTrack(SceneObject& root, KestroGames::Tumbleyard::ArrowsCurve& curve, std::span<const Vec3> points) {
    ty::MaterialRef strip = Paint("track strip", {0.12f, 0.16f, 0.35f, 1.0f}, 0.2f);
    ty::MaterialRef yellow = Paint("arrow yellow", {1.0f, 0.85f, 0.1f, 1.0f}, 0.2f);
    yellow->unlit = true;
    const ty::MeshRef chevron = ChevronMesh(0.18f, 0.09f, 0.02f);
    for (size_t i = 0; i < points.size(); ++i) {
        // Names are copied by the scene object, so a temporary string is enough.
        const std::string name = "Waypoint " + std::to_string(i);
        curve.waypoints.emplace_back(&Part(name.c_str(), root, points[i]).GetTransform());
        if (i + 1 == points.size())
            continue;
        const Vec3 from = points[i], to = points[i + 1];
        const Vec3 leg = to - from;
        const float length = std::sqrt(leg.y * leg.y + leg.z * leg.z);
        const float degrees = std::atan2(leg.y, leg.z) * 57.2957795f;
        const Vec3 middle = 0.5f * (from + to);
        // The track is drawn behind the course plane, where the triggers do not all reach: press areas make
        // every strip and arrow a handle.
        Pressable(Shape("Strip", root, ty::Meshes::Box({0.03f, kStripWidth, length + kStripWidth}), strip,
                        {kStripX, middle.y, middle.z}, {-degrees, 0, 0}));
        Pressable(Chevron("Arrow", root, chevron, yellow, {kChevronX, middle.y, middle.z}, degrees));
    }
}

}  // namespace content::hazard_parts

// HazardMeshes: the few shapes the hazards need beyond the engine's primitives — a toothed saw blade and
// merged meshes, so that a hazard whose body is made of several blocks (a toaster shell, a piston frame)
// can carry one mesh for its renderer and its mesh collider, both in the hazard's own frame.
#pragma once

#include <initializer_list>

#include "engine/geometry/Mesh.h"
#include "engine/math/Math.h"

namespace content::HazardMeshes {

// A flat blade in the yz plane, `thickness` deep along x, with `teeth` slanted teeth between
// `innerRadius` (the gullets) and `outerRadius` (the tips). Seen from -x the steep cutting face of every
// tooth looks clockwise, the way the saw turns (a positive turn about +x, its top running towards +z).
ty::MeshRef SawBlade(float outerRadius, float innerRadius, int teeth, float thickness);

// One piece of a merged mesh: a mesh put down with a rigid placement (position, rotation in degrees).
struct Piece {
    ty::MeshRef mesh;
    ty::Vec3 position{0.0f};
    ty::Vec3 eulerDegrees{0.0f};
};

// The pieces' triangles as one mesh (blend shapes are dropped). Null pieces are skipped.
ty::MeshRef Merge(const char* name, std::initializer_list<Piece> pieces);

// An axis-aligned block given by its two corners, ready to merge.
Piece Block(const ty::Vec3& min, const ty::Vec3& max);

}  // namespace content::HazardMeshes

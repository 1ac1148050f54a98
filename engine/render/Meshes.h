// Meshes: procedural triangle meshes for hazards, coins, the course and the showcase.
//
// Every mesh is centred on its local origin, closed where the shape is a solid, wound counter-clockwise
// seen from outside, with unit normals (flat faces on boxes and wedges, smooth elsewhere) and uvs in
// [0, 1]. Round shapes stand along +y. The same MeshRef feeds MeshRenderer and the mesh colliders.
// Depends only on engine/geometry/Mesh.h.
#pragma once

#include "engine/geometry/Mesh.h"

namespace ty::Meshes {

MeshRef Box(const Vec3& size = Vec3(1.0f));
MeshRef Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// `height` is the whole length, caps included (at least 2 × radius).
MeshRef Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
MeshRef Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Base circle at y = -height/2, tip at +height/2.
MeshRef Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A flat round plate in the xz plane seen from +y (one-sided; a saw blade with thickness is a cylinder).
MeshRef Disc(float radius = 0.5f, int segments = 32);
// A ring around the y axis in the xz plane.
MeshRef Torus(float ringRadius = 0.5f, float tubeRadius = 0.15f, int ringSegments = 32,
              int tubeSegments = 12);
// A ramp: full height at -z, sloping down to the floor at +z.
MeshRef Wedge(const Vec3& size = Vec3(1.0f));
// A floor in the xz plane seen from +y, split into `cells` × `cells` squares.
MeshRef Plane(const Vec2& size = Vec2(10.0f), int cells = 1);
// A card in the xy plane seen from +z.
MeshRef Quad(const Vec2& size = Vec2(1.0f));
// A coil of wire around the y axis from y = 0 to y = height, with two blend shapes on the same vertices:
// 0 "Squash" (the coil pressed to `squashedHeight`) and 1 "Stretch" (drawn out to `stretchedHeight`).
MeshRef CoilSpring(float coilRadius = 0.3f, float wireRadius = 0.04f, float height = 0.5f, float turns = 5.0f,
                   float squashedHeight = 0.15f, float stretchedHeight = 1.2f);

}  // namespace ty::Meshes

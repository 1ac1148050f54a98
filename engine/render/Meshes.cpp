/*
 * Each shape function fills a new Mesh through its own local Builder and hands it out with Done(),
 * so calls share no state. Flat-sided shapes go through FlatQuad and FlatTriangle, which give each
 * face its own vertices; round ones lay out a grid of vertices, through Lathe or loops of their
 * own, and then join neighbouring rows with Quad. Triangles hold absolute vertex numbers, so the
 * index arithmetic relies on the order in which vertices were appended. CoilSpring also reads back
 * its positions to close the ends and adds blend shapes with one offset per vertex.
 */
#include "engine/render/Meshes.h"

#include <algorithm>
#include <cmath>

namespace ty::Meshes {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends to positions, normals and uvs together, so the three stay the same length and one index
// addresses them all. Indices are not checked: callers pass numbers that Vertex returned or that
// follow from its append order.
class Builder {
  public:
    explicit Builder(std::string name) : mesh_(std::make_shared<Mesh>()) { mesh_->name = std::move(name); }

    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_->positions.push_back(p);
        // Normals may come in at any length but zero, which has no direction to keep.
        mesh_->normals.push_back(glm::normalize(n));
        mesh_->uvs.push_back(uv);
        return uint32_t(mesh_->positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    // Corners counter-clockwise seen from the front.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Splits along the a-c diagonal; both halves keep the turning order of the corners, so
        // they face the same way.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face from corners listed counter-clockwise seen from the front.
    void FlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
        // The right-hand rule turns counter-clockwise corners into an outward normal: b - a = (1,
        // 0, 0) and c - a = (1, 1, 0) give (0, 0, 1). Only a, b and c are used, so they must not
        // lie on one line, and d must lie in their plane.
        Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        // Fresh vertices for each face keep its normal apart from its neighbours', which is what
        // makes the edges look sharp.
        uint32_t i = Vertex(a, n, {0, 0});
        Vertex(b, n, {1, 0});
        Vertex(c, n, {1, 1});
        Vertex(d, n, {0, 1});
        Quad(i, i + 1, i + 2, i + 3);
    }
    void FlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        uint32_t i = Vertex(a, n, {0, 0});
        Vertex(b, n, {1, 0});
        Vertex(c, n, {0.5f, 1});
        Triangle(i, i + 1, i + 2);
    }
    // A flat round cap at height y facing up (+y) or down.
    void Cap(float radius, float y, int segments, bool up) {
        Vec3 n(0, up ? 1.0f : -1.0f, 0);
        uint32_t centre = Vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * float(i) / float(segments);
            float c = std::cos(a), s = std::sin(a);
            Vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int i = 0; i < segments; ++i) {
            // The rim follows the centre directly and has segments + 1 vertices, the last on top
            // of the first, so b exists even for the last slice without wrapping round.
            uint32_t a = centre + 1 + uint32_t(i), b = a + 1;
            // Seen from +y, angle a runs clockwise (x towards z), so the up cap takes b before a.
            if (up)
                Triangle(centre, b, a);
            else
                Triangle(centre, a, b);
        }
    }
    MeshRef Done() { return mesh_; }
    Mesh& Get() { return *mesh_; }

  private:
    std::shared_ptr<Mesh> mesh_;
};

// Rows of vertices around the y axis: profile (radius, y, normal in the rz plane) swept round.
void Lathe(Builder& b, const std::vector<Vec3>& profile, const std::vector<Vec2>& normals, int segments) {
    // The builder may already hold vertices, so the grid is numbered from here and not from 0.
    const uint32_t first = uint32_t(b.Get().positions.size());
    const int rows = int(profile.size());
    for (int r = 0; r < rows; ++r) {
        // The last column lies where the first does but has u = 1 instead of 0; with one shared
        // column the final strip would run the texture backwards.
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * float(i) / float(segments);
            float c = std::cos(a), s = std::sin(a);
            Vec3 p(profile[size_t(r)].x * c, profile[size_t(r)].y, profile[size_t(r)].x * s);
            Vec3 n(normals[size_t(r)].x * c, normals[size_t(r)].y, normals[size_t(r)].x * s);
            // The profile's z is no coordinate: it carries v for the whole row.
            b.Vertex(p, n, {float(i) / float(segments), profile[size_t(r)].z});
        }
    }
    const uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int i = 0; i < segments; ++i) {
            // With 24 segments a row holds 25 vertices, so for r = 1 and i = 0 lo is first + 25
            // and hi, its neighbour in the next row, is first + 50.
            uint32_t lo = first + uint32_t(r) * stride + uint32_t(i), hi = lo + stride;
            // Rows climb in y and the angle turns from +x towards +z, so (lo, hi, hi + 1) faces outward.
            b.Quad(lo, hi, hi + 1, lo + 1);
        }
    }
}

}  // namespace

MeshRef Box(const Vec3& size) {
    Builder b("Box");
    // Every component of size must be above zero: with a zero some faces have no area and so no
    // normal, and a single negative one turns the faces inward.
    Vec3 h = size * 0.5f;
    Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    b.FlatQuad(p[4], p[5], p[6], p[7]);  // +z
    b.FlatQuad(p[1], p[0], p[3], p[2]);  // -z
    b.FlatQuad(p[5], p[1], p[2], p[6]);  // +x
    b.FlatQuad(p[0], p[4], p[7], p[3]);  // -x
    b.FlatQuad(p[7], p[6], p[2], p[3]);  // +y
    b.FlatQuad(p[0], p[1], p[5], p[4]);  // -y
    return b.Done();
}

MeshRef Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b("Sphere");
    std::vector<Vec3> profile;
    std::vector<Vec2> normals;
    for (int r = 0; r <= rings; ++r) {
        // phi is the latitude, from -90° at the bottom pole to +90° at the top, so the rows climb
        // in y as Lathe's winding needs. With 16 rings, row 8 is the equator.
        float phi = -kPi * 0.5f + kPi * float(r) / float(rings);
        profile.push_back({radius * std::cos(phi), radius * std::sin(phi), float(r) / float(rings)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    Lathe(b, profile, normals, segments);
    return b.Done();
}

MeshRef Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    height = std::max(height, 2.0f * radius);
    Builder b("Capsule");
    // Half the length of the straight side. The clamp on height keeps it from going negative:
    // radius 0.5 and height 2 give 0.5, while height 1 gives 0 and leaves a sphere.
    const float half = height * 0.5f - radius;
    std::vector<Vec3> profile;
    std::vector<Vec2> normals;
    for (int r = 0; r <= capRings; ++r) {
        float phi = -kPi * 0.5f + kPi * 0.5f * float(r) / float(capRings);
        float y = -half + radius * std::sin(phi);
        // v follows the height and not the row number, so the texture is spread evenly along y:
        // with radius 0.5 and height 2 the two equator rows get 0.25 and 0.75.
        profile.push_back({radius * std::cos(phi), y, (y + height * 0.5f) / height});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    // The top half starts again at phi = 0, which makes a second equator row; the quads Lathe puts
    // between the two are the straight side.
    for (int r = 0; r <= capRings; ++r) {
        float phi = kPi * 0.5f * float(r) / float(capRings);
        float y = half + radius * std::sin(phi);
        profile.push_back({radius * std::cos(phi), y, (y + height * 0.5f) / height});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    Lathe(b, profile, normals, segments);
    return b.Done();
}

MeshRef Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b("Cylinder");
    float h = height * 0.5f;
    // Both rows have a purely sideways normal, and the caps bring rim vertices of their own, so
    // the rim stays a sharp edge.
    Lathe(b, {{radius, -h, 0.0f}, {radius, h, 1.0f}}, {{1, 0}, {1, 0}}, segments);
    b.Cap(radius, h, segments, true);
    b.Cap(radius, -h, segments, false);
    return b.Done();
}

MeshRef Cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b("Cone");
    float h = height * 0.5f;
    // In the radius-y plane the side runs along (-radius, height), so (height, radius) is
    // perpendicular to it and points outward: radius 0.5 and height 1 give about (0.89, 0.45).
    Vec2 n = glm::normalize(Vec2(height, radius));
    // The tip row has radius zero; its normals keep the slope so the shading stays smooth.
    Lathe(b, {{radius, -h, 0.0f}, {0.0f, h, 1.0f}}, {n, n}, segments);
    b.Cap(radius, -h, segments, false);
    return b.Done();
}

MeshRef Disc(float radius, int segments) {
    Builder b("Disc");
    b.Cap(radius, 0.0f, std::max(segments, 3), true);
    return b.Done();
}

MeshRef Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments) {
    ringSegments = std::max(ringSegments, 3);
    tubeSegments = std::max(tubeSegments, 3);
    Builder b("Torus");
    const uint32_t stride = uint32_t(tubeSegments + 1);
    for (int i = 0; i <= ringSegments; ++i) {
        float a = 2.0f * kPi * float(i) / float(ringSegments);
        Vec3 out(std::cos(a), 0, std::sin(a));
        for (int j = 0; j <= tubeSegments; ++j) {
            float t = 2.0f * kPi * float(j) / float(tubeSegments);
            // The normal swings from out towards +y as t grows; out and +y are perpendicular unit
            // vectors, so its length stays 1.
            Vec3 n = out * std::cos(t) + Vec3(0, std::sin(t), 0);
            b.Vertex(out * ringRadius + n * tubeRadius, n,
                     {float(i) / float(ringSegments), float(j) / float(tubeSegments)});
        }
    }
    for (int i = 0; i < ringSegments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            // The builder started empty, so numbers count from 0. a + 1 is the next vertex round
            // the tube, and c is the same vertex on the next circle.
            uint32_t a = uint32_t(i) * stride + uint32_t(j), c = a + stride;
            b.Quad(a, a + 1, c + 1, c);
        }
    }
    return b.Done();
}

MeshRef Wedge(const Vec3& size) {
    Builder b("Wedge");
    Vec3 h = size * 0.5f;
    Vec3 bl(-h.x, -h.y, -h.z), br(h.x, -h.y, -h.z), fl(-h.x, -h.y, h.z), fr(h.x, -h.y, h.z);
    Vec3 tl(-h.x, h.y, -h.z), tr(h.x, h.y, -h.z);
    b.FlatQuad(bl, br, fr, fl);  // floor, facing -y
    b.FlatQuad(br, bl, tl, tr);  // back wall, facing -z
    b.FlatQuad(fl, fr, tr, tl);  // slope, facing up and +z
    b.FlatTriangle(fr, br, tr);  // +x side
    b.FlatTriangle(bl, fl, tl);  // -x side
    return b.Done();
}

MeshRef Plane(const Vec2& size, int cells) {
    cells = std::max(cells, 1);
    Builder b("Plane");
    // A side of `cells` squares needs cells + 1 vertices: 2 cells give a stride of 3, and the
    // first square joins 0, 1, 4 and 3.
    const uint32_t stride = uint32_t(cells + 1);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float u = float(x) / float(cells), v = float(z) / float(cells);
            // size.y is the depth along z, and v = 0 lies at the +z edge.
            b.Vertex({(u - 0.5f) * size.x, 0.0f, (0.5f - v) * size.y}, {0, 1, 0}, {u, v});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            uint32_t a = uint32_t(z) * stride + uint32_t(x);
            // Rows run towards -z, so (a, a+1, a+stride+1) is counter-clockwise seen from +y.
            b.Quad(a, a + 1, a + stride + 1, a + stride);
        }
    }
    return b.Done();
}

MeshRef Quad(const Vec2& size) {
    Builder b("Quad");
    Vec2 h = size * 0.5f;
    b.FlatQuad({-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0});
    return b.Done();
}

MeshRef CoilSpring(float coilRadius, float wireRadius, float height, float turns, float squashedHeight,
                   float stretchedHeight) {
    Builder b("CoilSpring");
    const int perTurn = 24, tube = 8;
    // Steps grow with the turns, so a long coil is as round as a short one: 5 turns take 120
    // steps, and a part of a step is rounded up.
    const int steps = std::max(2, int(std::ceil(turns * float(perTurn))));
    const uint32_t stride = uint32_t(tube + 1);
    // The wire's centre climbs the helix; the shapes move every ring of the wire by the change of height of
    // its centre, which keeps the wire's cross-section round while the coil squashes or stretches.
    std::vector<float> ringT;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        float a = 2.0f * kPi * turns * t;
        // The centre stays one wireRadius inside both ends of the height, so the wire's thickness
        // fits too: by default it climbs from 0.04 to 0.46.
        Vec3 centre(coilRadius * std::cos(a), wireRadius + t * (height - 2.0f * wireRadius),
                    coilRadius * std::sin(a));
        Vec3 tangent = glm::normalize(Vec3(-coilRadius * std::sin(a) * 2.0f * kPi * turns, height,
                                           coilRadius * std::cos(a) * 2.0f * kPi * turns));
        Vec3 out(std::cos(a), 0, std::sin(a));
        // out is perpendicular to the tangent, so side and radial complete a frame across the
        // wire: radial comes out equal to out, and side points up, tilted with the climb.
        Vec3 side = glm::normalize(glm::cross(tangent, out));
        Vec3 radial = glm::cross(side, tangent);
        for (int j = 0; j <= tube; ++j) {
            float w = 2.0f * kPi * float(j) / float(tube);
            Vec3 n = radial * std::cos(w) + side * std::sin(w);
            b.Vertex(centre + n * wireRadius, n, {t * turns, float(j) / float(tube)});
            // One entry per vertex, in vertex order; the blend shapes rely on this match.
            ringT.push_back(t);
        }
    }
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < tube; ++j) {
            uint32_t a = uint32_t(i) * stride + uint32_t(j), c = a + stride;
            b.Quad(a, a + 1, c + 1, c);
        }
    }
    // Closed ends so the coil is a solid for colliders and shadows.
    Mesh& m = b.Get();
    for (int end = 0; end < 2; ++end) {
        // The rings were appended first, so the last one still starts at steps * stride after the
        // first end has added its centre vertex.
        uint32_t ring = end == 0 ? 0 : uint32_t(steps) * stride;
        Vec3 centre(0.0f);
        // The ring's last vertex repeats its first and would pull the mean towards it, so it is
        // left out.
        for (int j = 0; j < tube; ++j)
            centre += m.positions[ring + uint32_t(j)];
        centre /= float(tube);
        float t = end == 0 ? 0.0f : 1.0f;
        Vec3 along = glm::normalize(centre - m.positions[end == 0 ? stride * 1 : ring - stride]);
        // `along` points away from the neighbouring ring: the end faces outward.
        uint32_t c = b.Vertex(centre, along, {0.5f, 0.5f});
        // The new centre needs its entry too, or there would be fewer offsets than positions.
        ringT.push_back(t);
        for (int j = 0; j < tube; ++j) {
            uint32_t p = ring + uint32_t(j), q = p + 1;
            // The rings turn the same way at both ends, so one fixed order would face inward at
            // one of them; the sign against along picks the order.
            Vec3 fn = glm::cross(m.positions[p] - centre, m.positions[q] - centre);
            if (glm::dot(fn, along) > 0.0f)
                b.Triangle(c, p, q);
            else
                b.Triangle(c, q, p);
        }
    }
    auto shape = [&](const char* name, float targetHeight) {
        BlendShape s;
        s.name = name;
        s.positionOffsets.reserve(m.positions.size());
        const float span = height - 2.0f * wireRadius, targetSpan = targetHeight - 2.0f * wireRadius;
        // The bottom of the coil stays put and the top moves by the whole change. With the default
        // sizes the squashed span is 0.07 against 0.42, so the offset is -0.35 at t = 1 and -0.175
        // halfway.
        for (float t : ringT)
            s.positionOffsets.push_back({0.0f, t * (targetSpan - span), 0.0f});
        return s;
    };
    // The minimum of one wire thickness keeps the target span from going negative, which would
    // turn the coil upside down.
    m.blendShapes.push_back(shape("Squash", std::max(squashedHeight, 2.0f * wireRadius)));
    m.blendShapes.push_back(shape("Stretch", std::max(stretchedHeight, 2.0f * wireRadius)));
    return b.Done();
}

}  // namespace ty::Meshes

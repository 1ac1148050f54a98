/*
 * Builds a small model of each production machine from primitive shapes. A table gives every
 * listed type its look, produce colour and name, and BuildMachineModel picks one of five builders
 * by the look. Moving pieces hang under a part that carries a MachineStroke or SpinningPart, so
 * whatever is built below it moves along. Models stand on y = 0 of their own root and show their
 * front towards -x.
 */
#include "content/MachineModels.h"

#include <array>

#include "content/MachineStroke.h"
#include "content/SpinningPart.h"
#include "content/hazards/TemplateParts.h"
#include "engine/core/SceneObject.h"

namespace content {

namespace {

using namespace hazard_parts;
using KestroGames::ProductionType;
using Stroke = MachineStroke::Kind;

MaterialRef Wood() {
    return Paint("machine wood", {0.62f, 0.42f, 0.24f, 1.0f});
}
MaterialRef Frame(const char* name, Vec4 colour) {
    return Paint(name, colour, 0.5f);
}

// One row per production type. The colour tints only the produce (for the van, the parcels), so
// types that share a look differ just by that colour and by their name.
struct KindLook {
    ProductionType type;
    MachineLook look;
    Vec4 produce;
    const char* name;
};

// The size is written out, so it must grow with the rows. A size larger than the list would still
// compile and leave a last row with a null name.
constexpr std::array<KindLook, 11> kKinds{{
    {ProductionType::RedApples, MachineLook::Press, {0.86f, 0.12f, 0.12f, 1.0f}, "Red Apples"},
    {ProductionType::GreenApples, MachineLook::Press, {0.45f, 0.8f, 0.2f, 1.0f}, "Green Apples"},
    {ProductionType::Corn, MachineLook::Mill, {0.98f, 0.82f, 0.2f, 1.0f}, "Corn"},
    {ProductionType::Pineapple, MachineLook::Conveyor, {0.9f, 0.7f, 0.15f, 1.0f}, "Pineapples"},
    {ProductionType::Banana, MachineLook::Conveyor, {1.0f, 0.9f, 0.25f, 1.0f}, "Bananas"},
    {ProductionType::Raspberry, MachineLook::Press, {0.9f, 0.2f, 0.45f, 1.0f}, "Raspberries"},
    {ProductionType::Eggplant, MachineLook::CrateMaker, {0.42f, 0.2f, 0.5f, 1.0f}, "Eggplants"},
    {ProductionType::Carrot, MachineLook::CrateMaker, {0.98f, 0.5f, 0.1f, 1.0f}, "Carrots"},
    {ProductionType::Wheat, MachineLook::Mill, {0.9f, 0.78f, 0.45f, 1.0f}, "Wheat"},
    {ProductionType::Blackberry, MachineLook::Press, {0.25f, 0.1f, 0.3f, 1.0f}, "Blackberries"},
    {ProductionType::AmazonDelivery, MachineLook::VanDock, {0.7f, 0.5f, 0.3f, 1.0f}, "Delivery"},
}};

// A type without a row falls back to the first one and so appears as the red apple press; a new
// type needs its row here to get its own look.
const KindLook& Find(ProductionType type) {
    for (const KindLook& kind : kKinds) {
        if (kind.type == type)
            return kind;
    }
    return kKinds.front();
}

// A fruit press: a tub of produce between two posts, a screw and a plate that strokes down into the tub.
void Press(SceneObject& m, Vec4 produce) {
    const MaterialRef frame = Frame("press frame", {0.2f, 0.45f, 0.75f, 1.0f});
    Shape("Tub", m, Meshes::Cylinder(0.5f, 0.45f), Wood(), {0, 0.225f, 0});
    const MaterialRef fruit = Paint("press produce", produce, 0.6f);
    // The three fruits lie at z = -0.22, 0 and 0.22, with centres at 0.5, just over the tub's rim
    // at 0.45, so they show above it.
    for (int i = 0; i < 3; ++i)
        Shape("Fruit", m, Meshes::Sphere(0.14f), fruit, {-0.2f, 0.5f, -0.22f + 0.22f * float(i)});
    for (float z : {-0.6f, 0.6f})
        Shape("Post", m, Meshes::Box({0.14f, 1.7f, 0.14f}), frame, {0, 0.85f, z});
    Shape("Beam", m, Meshes::Box({0.2f, 0.18f, 1.4f}), frame, {0, 1.65f, 0});
    SceneObject& plate = Part("Plate", m, {0, 1.1f, 0});
    // The stroke sits on the empty part, so the screw and the plate below it travel as one piece.
    plate.Add<MachineStroke>(Stroke::Swing, Vec3(0, -0.45f, 0), 0.6f);
    // As placed, the screw spans y 1.05 to 1.75, from the plate up through the beam at 1.56 to
    // 1.74, and so looks threaded through it.
    Shape("Screw", plate, Meshes::Cylinder(0.05f, 0.7f), Steel(), {0, 0.3f, 0});
    Shape("Press plate", plate, Meshes::Cylinder(0.42f, 0.08f), DarkSteel(), {0, 0, 0});
    Shape("Spout", m, Meshes::Box({0.3f, 0.08f, 0.12f}), Steel(), {-0.55f, 0.18f, 0.3f});
    Shape("Jug", m, Meshes::Cylinder(0.12f, 0.22f), Paint("juice", produce, 0.8f), {-0.7f, 0.11f, 0.3f});
}

// A mill: a hut with a pointed roof and a paddle wheel on its front that keeps turning, sacks beside it.
void Mill(SceneObject& m, Vec4 produce) {
    Shape("Hut", m, Meshes::Box({0.9f, 1.1f, 1.0f}), Paint("mill wall", {0.93f, 0.88f, 0.78f, 1.0f}),
          {0.1f, 0.5f, 0});
    // A cone with four sides is a pyramid. The 45 degree turn sets its sides parallel to the
    // walls, and each is about 0.78 × 1.41 = 1.10 long, which overhangs the 0.9 by 1.0 hut.
    Shape("Roof", m, Meshes::Cone(0.78f, 0.6f, 4), Paint("mill roof", {0.7f, 0.2f, 0.15f, 1.0f}),
          {0.1f, 1.3f, 0}, {0, 45.0f, 0});
    Shape("Door", m, Meshes::Box({0.05f, 0.5f, 0.3f}), Wood(), {-0.36f, 0.25f, 0.3f});
    // Low on the front, so the roof stands clear above it.
    SceneObject& wheel = Part("Wheel", m, {-0.45f, 0.5f, -0.1f}, kAlongX);
    // The hub, rim and paddles are built around the part's own y, which kAlongX lays along x.
    // Spinning about (0, 1, 0) is therefore a turn about the axle.
    wheel.Add<SpinningPart>(Vec3(0, 1, 0), 90.0f);
    Shape("Hub", wheel, Meshes::Cylinder(0.08f, 0.1f), DarkSteel(), {0, 0, 0});
    Shape("Rim", wheel, Meshes::Torus(0.42f, 0.035f), Wood(), {0, 0, 0});
    // Each board is 0.84 long, the rim's full diameter, and passes through the hub. Four boards at
    // 0, 45, 90 and 135 degrees thus give eight evenly spaced paddles.
    for (int i = 0; i < 4; ++i)
        Shape("Paddle", wheel, Meshes::Box({0.84f, 0.04f, 0.14f}),
              Paint("paddle", {0.96f, 0.96f, 0.92f, 1.0f}), {0, 0, 0}, {0, 45.0f * float(i), 0});
    const MaterialRef sack = Paint("sack", {0.85f, 0.75f, 0.55f, 1.0f});
    for (float z : {0.62f}) {
        Shape("Sack", m, Meshes::Capsule(0.16f, 0.5f), sack, {-0.1f, 0.25f, z});
        Shape("Grain", m, Meshes::Sphere(0.12f), Paint("grain", produce, 0.4f), {-0.1f, 0.52f, z});
    }
}

// A conveyor: a belt on legs between two turning rollers, a hopper at its start and produce riding along.
void Conveyor(SceneObject& m, Vec4 produce) {
    const MaterialRef frame = Frame("conveyor frame", {0.3f, 0.62f, 0.35f, 1.0f});
    for (float z : {-0.6f, 0.6f})
        Shape("Leg", m, Meshes::Box({0.5f, 0.6f, 0.08f}), frame, {0, 0.3f, z});
    Shape("Belt", m, Meshes::Box({0.55f, 0.06f, 1.4f}), Paint("belt", {0.15f, 0.15f, 0.17f, 1.0f}),
          {0, 0.66f, 0});
    // The rollers sit at the two ends of the 1.4 long belt. Nothing hangs below them, so the spin
    // goes straight on the shape.
    for (float z : {-0.7f, 0.7f}) {
        SceneObject& roller =
            Shape("Roller", m, Meshes::Cylinder(0.08f, 0.6f), Steel(), {0, 0.66f, z}, kAlongX);
        roller.Add<SpinningPart>(Vec3(0, 1, 0), 240.0f);
    }
    // Turned upside down about x, so the cone's wide end opens upwards and its point faces the
    // belt.
    Shape("Hopper", m, Meshes::Cone(0.35f, 0.5f), frame, {0, 1.15f, -0.55f}, {180.0f, 0, 0});
    const MaterialRef fruit = Paint("belt produce", produce, 0.6f);
    // All three share one starting point and one run of 1.2. Only the last argument differs, 0,
    // 1/3 and 2/3, which keeps them spread along the belt instead of on top of each other.
    for (int i = 0; i < 3; ++i) {
        SceneObject& item = Shape("Produce", m, Meshes::Sphere(0.2f), fruit, {0, 0.79f, -0.6f});
        item.Add<MachineStroke>(Stroke::Run, Vec3(0, 0, 1.2f), 0.35f, float(i) / 3.0f);
    }
    Shape("Basket", m, Meshes::Cylinder(0.3f, 0.35f), Wood(), {0, 0.18f, 0.95f});
}

// A crate maker: a stamp striking down on a crate in a frame, a turning gear, finished crates stacked by.
void CrateMaker(SceneObject& m, Vec4 produce) {
    const MaterialRef frame = Frame("crate maker frame", {0.85f, 0.55f, 0.15f, 1.0f});
    // Bed, columns, head, stamp and crate are all centred on z = -0.2. The bed and columns end by
    // z = 0.275, which leaves room for the stack that begins at 0.35.
    Shape("Bed", m, Meshes::Box({0.8f, 0.3f, 0.9f}), DarkSteel(), {0, 0.15f, -0.2f});
    for (float z : {-0.6f, 0.2f})
        Shape("Column", m, Meshes::Box({0.15f, 1.5f, 0.15f}), frame, {0, 0.75f, z});
    Shape("Head", m, Meshes::Box({0.6f, 0.3f, 0.95f}), frame, {0, 1.55f, -0.2f});
    SceneObject& stamp = Part("Stamp", m, {0, 1.1f, -0.2f});
    stamp.Add<MachineStroke>(Stroke::Swing, Vec3(0, -0.35f, 0), 0.9f);
    Shape("Stamp block", stamp, Meshes::Box({0.5f, 0.25f, 0.5f}), Steel(), {0, 0, 0});
    Shape("Crate", m, Meshes::Box({0.4f, 0.35f, 0.4f}), Wood(), {0, 0.48f, -0.2f});
    SceneObject& gear = Part("Gear", m, {-0.32f, 1.55f, 0.35f}, kAlongX);
    gear.Add<SpinningPart>(Vec3(0, 1, 0), -120.0f);
    Shape("Gear ring", gear, Meshes::Torus(0.22f, 0.06f, 12, 6), Steel(), {0, 0, 0});
    const MaterialRef crate = Wood();
    const MaterialRef filling = Paint("crate produce", produce, 0.5f);
    // Crates are 0.35 high, so centres at 0.175 and 0.525 rest one exactly on the other, with the
    // top at 0.70. The produce above is laid along x and sunk slightly into the upper crate.
    Shape("Stacked crate", m, Meshes::Box({0.4f, 0.35f, 0.4f}), crate, {0, 0.175f, 0.55f});
    Shape("Stacked crate", m, Meshes::Box({0.4f, 0.35f, 0.4f}), crate, {0, 0.525f, 0.55f});
    Shape("Produce", m, Meshes::Capsule(0.08f, 0.35f), filling, {-0.05f, 0.75f, 0.55f}, {0, 0, 90.0f});
}

// A delivery van at its dock: body, cab, turning wheels, and parcels riding a short belt into the back.
void VanDock(SceneObject& m, Vec4 parcel) {
    const MaterialRef body = Frame("van body", {0.95f, 0.95f, 0.97f, 1.0f});
    const MaterialRef stripe = Frame("van stripe", {0.2f, 0.5f, 0.9f, 1.0f});
    SceneObject& van = Part("Van", m, {0.05f, 0, 0.2f});
    // A small movement of 0.04 for the whole van; the body, cab and wheels are all children of
    // this part and follow it.
    van.Add<MachineStroke>(Stroke::Swing, Vec3(0, 0.04f, 0), 1.5f);
    Shape("Cargo box", van, Meshes::Box({0.9f, 0.85f, 0.95f}), body, {0, 0.68f, -0.15f});
    // Larger than the cargo box by 0.01 on each side, so the two never share a surface, which
    // would flicker.
    Shape("Stripe", van, Meshes::Box({0.92f, 0.12f, 0.97f}), stripe, {0, 0.7f, -0.15f});
    Shape("Cab", van, Meshes::Box({0.85f, 0.6f, 0.45f}), body, {0, 0.55f, 0.55f});
    Shape("Window", van, Meshes::Box({0.87f, 0.22f, 0.3f}), Paint("glass", {0.4f, 0.6f, 0.75f, 1.0f}, 0.9f),
          {0, 0.7f, 0.6f});
    for (float z : {-0.4f, 0.55f}) {
        SceneObject& wheel = Part("Wheel", van, {-0.46f, 0.2f, z}, kAlongX);
        wheel.Add<SpinningPart>(Vec3(0, 1, 0), 180.0f);
        Shape("Tyre", wheel, Meshes::Cylinder(0.2f, 0.12f, 12), Paint("tyre", {0.1f, 0.1f, 0.1f, 1.0f}),
              {0, 0, 0});
        // At 0.14 it is thicker than the 0.12 tyre and stands out 0.01 on both faces. Without it
        // the turning of a plain round tyre would hardly show.
        Shape("Spoke", wheel, Meshes::Box({0.3f, 0.14f, 0.06f}), Steel(), {0, 0, 0});
    }
    Shape("Dock", m, Meshes::Box({0.8f, 0.3f, 0.5f}), Paint("dock", {0.5f, 0.5f, 0.52f, 1.0f}),
          {0.05f, 0.15f, -0.75f});
    const MaterialRef box = Paint("parcel", parcel, 0.3f);
    // Parcels rest on the dock's top at 0.30 and run from z = -0.9 to -0.45. The cargo box's back
    // is at -0.425, so the front of a parcel ends inside it. The last argument, 0 or 0.5, keeps
    // the two half a run apart.
    for (int i = 0; i < 2; ++i) {
        SceneObject& item = Shape("Parcel", m, Meshes::Box({0.24f, 0.2f, 0.24f}), box, {0.05f, 0.4f, -0.9f});
        item.Add<MachineStroke>(Stroke::Run, Vec3(0, 0, 0.45f), 0.5f, 0.5f * float(i));
    }
}

}  // namespace

MachineLook LookOf(ProductionType type) {
    return Find(type).look;
}

ty::Vec4 ProduceColour(ProductionType type) {
    return Find(type).produce;
}

// Points at a string literal in the table, so the caller may keep it and must not free it.
const char* DisplayName(ProductionType type) {
    return Find(type).name;
}

// The root is named after the type's display name, and the position is relative to the parent.
ty::SceneObject& BuildMachineModel(ProductionType type, ty::SceneObject& parent, ty::Vec3 position) {
    SceneObject& m = Part(DisplayName(type), parent, position);
    const KindLook& kind = Find(type);
    // There is no default case: a look added to the enum without a case here would give a root
    // with nothing under it.
    switch (kind.look) {
        case MachineLook::Press:
            Press(m, kind.produce);
            break;
        case MachineLook::Mill:
            Mill(m, kind.produce);
            break;
        case MachineLook::Conveyor:
            Conveyor(m, kind.produce);
            break;
        case MachineLook::CrateMaker:
            CrateMaker(m, kind.produce);
            break;
        case MachineLook::VanDock:
            VanDock(m, kind.produce);
            break;
    }
    return m;
}

ty::SceneObject& BuildPadlock(ty::SceneObject& parent, ty::Vec3 position) {
    SceneObject& lock = Part("Padlock", parent, position);
    Shape("Post", lock, Meshes::Box({0.1f, 1.0f, 0.1f}), Wood(), {0, 0.5f, 0});
    const MaterialRef gold = Paint("padlock", {0.95f, 0.75f, 0.2f, 1.0f}, 0.9f);
    Shape("Body", lock, Meshes::Box({0.2f, 0.45f, 0.55f}), gold, {-0.1f, 1.15f, 0});
    Shape("Shackle", lock, Meshes::Torus(0.17f, 0.05f), Steel(), {-0.1f, 1.4f, 0}, kAlongX);
    Shape("Keyhole", lock, Meshes::Cylinder(0.05f, 0.04f), Paint("keyhole", {0.1f, 0.1f, 0.1f, 1.0f}),
          {-0.21f, 1.13f, 0}, kAlongX);
    return lock;
}

}  // namespace content

/*
 * Turns the rows of the body plan into either a simulated puppet or a mannequin that is only
 * looks. BuildHumanoid goes over the same rows three times: nested bones for the target pose, flat
 * bodies with collider, mesh and mass, then one muscle joining each body to its bone. The lists
 * are matched by row index alone, so all of them must keep the table's order. The mannequin reuses
 * the look and wear point helpers, which lets HumanoidWearPoint search both kinds of figure by
 * object name.
 */
#include "content/Humanoid.h"

#include "content/CourseLayers.h"

#include <string_view>
#include <vector>

#include "content/HumanoidParts.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

namespace content {

namespace {

constexpr int kRagdollLayerIndex = CourseLayer::Ragdoll;
// A little air resistance on turning lets a limp figure settle instead of rocking on its round parts.
constexpr float kAngularDrag = 0.3f;

// A sphere needs only its radius, so the row's height and axis are ignored for it. For a capsule
// the height includes the rounded ends, and the axis number is cast straight to ty::Axis, which
// ties the table's 0, 1, 2 to that enum's order.
void AddShape(ty::SceneObject& o, const HumanoidPartDescription& part) {
    if (part.shape == PartShape::Sphere) {
        o.Add<ty::SphereCollider>().SetRadius(part.radius);
        return;
    }
    auto& capsule = o.Add<ty::CapsuleCollider>();
    capsule.SetRadius(part.radius);
    capsule.SetHeight(part.height);
    capsule.SetAxis(ty::Axis(part.axis));
}

// The part's mesh on a child turned so that the mesh's long axis (y) lies along the collider's axis.
void AddLook(ty::SceneObject& o, const HumanoidPartDescription& part, const ty::MaterialRef& skin) {
    ty::SceneObject& look = ty::SceneObject::Create(std::string(part.name) + " look", &o.GetTransform());
    if (part.shape == PartShape::Sphere) {
        look.Add<ty::MeshRenderer>(ty::Meshes::Sphere(part.radius), skin);
        return;
    }
    // A quarter turn about z lays the mesh's y along x, and one about x lays it along z; axis 1
    // needs no turn. The turn is on the child, so the body and its collider keep the figure's
    // rotation.
    if (part.axis == 0)
        look.GetTransform().SetLocalEuler({0.0f, 0.0f, 90.0f});
    if (part.axis == 2)
        look.GetTransform().SetLocalEuler({90.0f, 0.0f, 0.0f});
    look.Add<ty::MeshRenderer>(ty::Meshes::Capsule(part.radius, part.height, 16, 6), skin);
}

// The empty points wearables hang from: the top of the head, and the chest's middle.
void AddWearPoint(ty::SceneObject& o, const HumanoidPartDescription& part) {
    // The part is recognised by comparing its name with the table's own entry, so renaming a row
    // cannot break the match. Other parts get no point.
    const std::string_view name = part.name;
    if (name == HumanoidPartInfo(HumanoidPart::Head).name) {
        // The body's origin is the sphere's centre, so one radius up is the crown: 1.73 + 0.11 =
        // 1.84 above the feet.
        ty::SceneObject& point = ty::SceneObject::Create(kHeadWearName, &o.GetTransform());
        point.GetTransform().SetLocalPosition({0.0f, part.radius, 0.0f});
    } else if (name == HumanoidPartInfo(HumanoidPart::UpperSpine).name) {
        ty::SceneObject::Create(kBodyWearName, &o.GetTransform())
            .GetTransform()
            .SetLocalPosition(ty::Vec3(0.0f));
    }
}

}  // namespace

int RagdollLayer() {
    return EnsureLayer(kRagdollLayerIndex, "Ragdoll", "the figure's bodies");
}

ty::Puppet& BuildHumanoid(ty::Transform* parent, const HumanoidOptions& options) {
    const auto parts = HumanoidParts();
    const int layer = RagdollLayer();
    const ty::MaterialRef skin =
        options.skin ? options.skin : ty::Material::Create("skin", kHumanoidSkinColor);

    ty::SceneObject& root = ty::SceneObject::Create(options.name, parent);
    ty::Transform& rootTransform = root.GetTransform();
    rootTransform.SetPositionAndRotation(options.position, glm::normalize(options.rotation));

    // The target skeleton: one bone per part, nested like the body plan, standing as the table says.
    ty::SceneObject& target = ty::SceneObject::Create("Target", &rootTransform);
    target.GetTransform().SetLocalPosition(ty::Vec3(0.0f));
    std::vector<ty::Transform*> bones;
    bones.reserve(parts.size());
    for (const HumanoidPartDescription& part : parts) {
        // Reads a bone made earlier in this same loop, so a parent's row must come before its
        // children's; otherwise the index would run past the end of the list.
        ty::Transform& under = part.parent < 0 ? target.GetTransform() : *bones[size_t(part.parent)];
        // Joints are given in the figure's space, but a bone is placed relative to its parent. As
        // no bone is turned, subtracting is enough: the left shin gets 0.50 - 0.95 = -0.45 in y
        // and 0 in x.
        const ty::Vec3 parentJoint = part.parent < 0 ? ty::Vec3(0.0f) : parts[size_t(part.parent)].joint;
        ty::SceneObject& bone = ty::SceneObject::Create(part.name, &under);
        bone.GetTransform().SetLocalPosition(part.joint - parentJoint);
        bones.push_back(&bone.GetTransform());
    }

    // The bodies: flat under one object, each at the middle of its shape.
    ty::SceneObject& bodies = ty::SceneObject::Create("Bodies", &rootTransform);
    bodies.GetTransform().SetLocalPosition(ty::Vec3(0.0f));
    std::vector<ty::RigidBody*> rigidbodies;
    rigidbodies.reserve(parts.size());
    for (const HumanoidPartDescription& part : parts) {
        ty::SceneObject& o = ty::SceneObject::Create(part.name, &bodies.GetTransform());
        o.SetLayer(layer);
        // The bodies share one unturned parent at the figure's origin, so the table's centre is
        // used as it is, with no parent's offset taken away.
        o.GetTransform().SetLocalPosition(part.centre);
        AddShape(o, part);
        AddLook(o, part, skin);
        AddWearPoint(o, part);
        auto& body = o.Add<ty::RigidBody>();
        body.SetMass(part.mass);
        body.SetAngularDrag(kAngularDrag);
        // Needs both the caller's option and the row's flag, so switching the option off turns it
        // off for every part.
        body.SetContinuousCollision(options.continuousCollision && part.fast);
        rigidbodies.push_back(&body);
    }

    auto& puppet = root.Add<ty::Puppet>();
    puppet.targetRoot = &target.GetTransform();
    // Index i names the same part in all three lists. The hips pass -1 as their parent, and each
    // other muscle names one that has already been added.
    for (size_t i = 0; i < parts.size(); ++i)
        puppet.AddMuscle(parts[i].name, *rigidbodies[i], *bones[i], parts[i].parent, parts[i].muscle);
    puppet.SetState(options.state);
    puppet.SetMode(options.mode);
    return puppet;
}

// Uses the same centres as the bodies, so the parts sit where the puppet's would. No layer is set
// and no collider or rigid body is added.
ty::SceneObject& BuildHumanoidMannequin(ty::Transform* parent, const HumanoidOptions& options) {
    const ty::MaterialRef skin =
        options.skin ? options.skin : ty::Material::Create("skin", kHumanoidSkinColor);
    ty::SceneObject& root = ty::SceneObject::Create(options.name, parent);
    root.GetTransform().SetPositionAndRotation(options.position, glm::normalize(options.rotation));
    for (const HumanoidPartDescription& part : HumanoidParts()) {
        ty::SceneObject& o = ty::SceneObject::Create(part.name, &root.GetTransform());
        o.GetTransform().SetLocalPosition(part.centre);
        AddLook(o, part, skin);
        AddWearPoint(o, part);
    }
    return root;
}

// Searches depth first and returns the first match: a child's name is tested before its own
// children are entered. The name of the figure object passed in is never tested, only those below
// it.
ty::Transform* HumanoidWearPoint(const ty::SceneObject& figure, HumanoidWear where) {
    const std::string_view name = where == HumanoidWear::Head ? kHeadWearName : kBodyWearName;
    for (ty::Transform* child : figure.GetTransform().Children()) {
        if (child->GetObject().Name() == name)
            return child;
        if (ty::Transform* found = HumanoidWearPoint(child->GetObject(), where))
            return found;
    }
    return nullptr;
}

}  // namespace content

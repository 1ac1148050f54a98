#include "content/Humanoid.h"

#include <vector>

#include "content/HumanoidParts.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace content {

namespace {

constexpr int kRagdollLayerIndex = 8;
// A little air resistance on turning lets a limp figure settle instead of rocking on its round parts.
constexpr float kAngularDrag = 0.3f;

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

}  // namespace

int RagdollLayer() {
    int layer = ty::Layers::Index("Ragdoll");
    if (layer >= 0)
        return layer;
    if (!ty::Layers::Name(kRagdollLayerIndex).empty()) {
        ty::Log::Warning(
            "layer table: no layer is named \"Ragdoll\" and layer {} is already \"{}\"; the figure stays on "
            "layer "
            "0 until the layer table defines \"Ragdoll\"",
            kRagdollLayerIndex, ty::Layers::Name(kRagdollLayerIndex));
        return 0;
    }
    ty::Layers::Define(kRagdollLayerIndex, "Ragdoll");
    ty::Log::Info("layer table: defined layer {} \"Ragdoll\" for the figure's bodies", kRagdollLayerIndex);
    return kRagdollLayerIndex;
}

ty::Puppet& BuildHumanoid(ty::Transform* parent, const HumanoidOptions& options) {
    const auto parts = HumanoidParts();
    const int layer = RagdollLayer();

    ty::SceneObject& root = ty::SceneObject::Create(options.name, parent);
    ty::Transform& rootTransform = root.GetTransform();
    rootTransform.SetPositionAndRotation(options.position, glm::normalize(options.rotation));

    // The target skeleton: one bone per part, nested like the body plan, standing as the table says.
    ty::SceneObject& target = ty::SceneObject::Create("Target", &rootTransform);
    target.GetTransform().SetLocalPosition(ty::Vec3(0.0f));
    std::vector<ty::Transform*> bones;
    bones.reserve(parts.size());
    for (const HumanoidPartDescription& part : parts) {
        ty::Transform& under = part.parent < 0 ? target.GetTransform() : *bones[size_t(part.parent)];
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
        o.GetTransform().SetLocalPosition(part.centre);
        AddShape(o, part);
        auto& body = o.Add<ty::RigidBody>();
        body.SetMass(part.mass);
        body.SetAngularDrag(kAngularDrag);
        body.SetContinuousCollision(options.continuousCollision && part.fast);
        rigidbodies.push_back(&body);
    }

    auto& puppet = root.Add<ty::Puppet>();
    puppet.targetRoot = &target.GetTransform();
    for (size_t i = 0; i < parts.size(); ++i)
        puppet.AddMuscle(parts[i].name, *rigidbodies[i], *bones[i], parts[i].parent, parts[i].muscle);
    puppet.SetState(options.state);
    puppet.SetMode(options.mode);
    return puppet;
}

}  // namespace content

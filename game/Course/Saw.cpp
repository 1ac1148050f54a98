#include "game/Course/Saw.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"
#include "game/Course/Ragdoll.h"

namespace KestroGames::Tumbleyard {

namespace {
ty::Vec3 SafeNormalise(const ty::Vec3& v) {
    const float length = glm::length(v);
    return length < 0.00001f ? ty::Vec3(0.0f) : v / length;
}
const ty::Vec3 kUp(0, 1, 0);
const ty::Vec3 kForward(0, 0, 1);
}  // namespace

ty::Vec3 Saw::SpinAxis() const {
    const ty::Transform& blade = sphere ? *sphere : GetObject().GetTransform();
    return SafeNormalise(blade.Right());
}

ty::Vec3 Saw::EdgeDirection(const ty::Vec3& point, const ty::Vec3& centre, const ty::Vec3& spinAxis) {
    // The course is the x = 0 plane: only the in-plane offset decides where on the edge the contact is.
    const ty::Vec3 d = SafeNormalise(ty::Vec3(0.0f, point.y - centre.y, point.z - centre.z));
    return SafeNormalise(glm::cross(d, spinAxis));
}

ty::Vec3 Saw::PushDirection(const ty::Vec3& point, const ty::Vec3& centre, const ty::Vec3& spinAxis) {
    return EdgeDirection(point, centre, spinAxis) + kUp * 0.25f + kForward * 0.5f;
}

void Saw::RagdollCollision(const ty::Contact& collision) {
    Obstacle::RagdollCollision(collision);
    // The shove comes on every step of the contact, counted hit or not.
    Ragdoll* ragdoll = Ragdoll::Instance.Get();
    if (!ragdoll || collision.PointCount() == 0)
        return;
    const ty::Vec3 centre = sphere ? sphere->Position() : GetObject().GetTransform().Position();
    const ty::Vec3 p = collision.Point(0).point;
    ragdoll->ApplyForces(PushDirection(p, centre, SpinAxis()) * hitForce, collision.otherBody,
                         ty::ForceKind::Impulse);
}

}  // namespace KestroGames::Tumbleyard

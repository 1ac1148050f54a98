/*
 * Switches a hazard between being placed and standing on the course. SetConvex moves the hazard
 * and its colliders to the layer for that state and trades a mesh collider for a convex child
 * while placing. ErrorPlacing overwrites the renderers' materials and later refills them from the
 * lists that TakeMaterials saved, so TakeMaterials has to run before the first tint. Saving,
 * tinting and restoring walk the renderers in the same order and skip the same empty references,
 * which keeps the flat lists aligned with the slots.
 */
#include "game/Course/ObstacleEditLook.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/Course/DragObstacleHelper.h"
#include "game/Course/Obstacle.h"
#include "game/Course/ObstacleLayers.h"
#include "game/Course/ObstaclePartRelay.h"

namespace KestroGames::Tumbleyard {

namespace {

namespace L = ObstacleLayers;

// The layer's index; a course without it keeps objects where they are (-1) and says so.
int LayerIndex(std::string_view name, const ty::SceneObject& who) {
    const int index = ty::Layers::Index(name);
    if (index < 0)
        ty::Log::Warning("obstacle '{}': the layer table has no layer \"{}\"; its layer is left as it is",
                         who.Name(), name);
    return index;
}

void PutOnLayer(ty::SceneObject& object, int layer) {
    if (layer >= 0)
        object.SetLayer(layer);
}

template <typename Renderers>
void SaveMaterials(const Renderers& renderers, std::vector<ty::MaterialRef>& saved) {
    saved.clear();
    for (const auto& renderer : renderers) {
        if (!renderer)
            continue;
        for (const ty::MaterialRef& m : renderer->Materials())
            saved.push_back(m);
    }
}

template <typename Renderers>
void Tint(const Renderers& renderers, const ty::MaterialRef& material) {
    for (const auto& renderer : renderers) {
        if (!renderer)
            continue;
        for (size_t j = 0; j < renderer->Materials().size(); ++j)
            renderer->SetMaterial(j, material);
    }
}

// The saved lists are flat: each renderer takes as many entries as it has slots, in order.
template <typename Renderers>
void Restore(const Renderers& renderers, const std::vector<ty::MaterialRef>& saved) {
    // k is where the current renderer's entries begin: with slot counts 2, 1 and 3 it is 0, then
    // 2, then 3. If the saved list is too short, the remaining slots keep what they have.
    size_t k = 0;
    for (const auto& renderer : renderers) {
        if (!renderer)
            continue;
        const size_t slots = renderer->Materials().size();
        for (size_t j = 0; j < slots && k + j < saved.size(); ++j)
            renderer->SetMaterial(j, saved[k + j]);
        k += slots;
    }
}

}  // namespace

// Both lists are cleared and refilled from what the renderers show now, so a call during the error
// tint would save the tint as the normal look.
void ObstacleEditLook::TakeMaterials() {
    SaveMaterials(obstacle_.meshRenderer, obstacle_._materials);
    SaveMaterials(obstacle_.skinnedMeshRenderer, obstacle_._skinnedMaterials);
}

void ObstacleEditLook::SetConvex(bool value) {
    ty::SceneObject& self = obstacle_.GetObject();
    if (obstacle_.selectedSprite)
        obstacle_.selectedSprite->SetActive(value);
    obstacle_.errorChecking = value;

    // Being placed comes first: canBeInsideOther picks the layer only once the hazard is set down.
    const std::string_view layerName = value                        ? L::kIgnoreRagdoll
                                       : obstacle_.canBeInsideOther ? L::kInverseIgnoreRagdoll
                                                                    : L::kObstacle;
    const int layer = LayerIndex(layerName, self);
    PutOnLayer(self, layer);

    for (const auto& ref : obstacle_.colliders) {
        ty::Collider* collider = ref.Get();
        if (!collider)
            continue;
        auto* mesh = dynamic_cast<ty::MeshCollider*>(collider);
        if (!mesh) {
            PutOnLayer(collider->GetObject(), layer);
            continue;
        }
        if (!obstacle_.childCollider) {
            ty::SceneObject& copy = ty::SceneObject::Create(self.Name() + " convex", &self.GetTransform());
            // As a child with no offset or rotation of its own, the copy follows the hazard
            // through the drag.
            copy.GetTransform().SetLocalPosition(ty::Vec3(0.0f));
            copy.GetTransform().SetLocalRotation(ty::IdentityRotation());
            copy.GetTransform().SetLocalScale(ty::Vec3(Obstacle::kConvexCopyScale));
            auto& convex = copy.Add<ty::MeshCollider>();
            convex.SetMesh(mesh->GetMesh());
            convex.SetConvex(true);
            PutOnLayer(copy, LayerIndex(L::kIgnoreRagdoll, self));
            // While placing, the copy is the hazard's shape: a press on it picks the hazard up, and what it
            // touches is the hazard's placement error.
            copy.Add<DragObstacleHelper>().obstacle = &obstacle_;
            copy.Add<ObstaclePartRelay>().obstacle = &obstacle_;
            obstacle_.childCollider = &copy;
            mesh->SetEnabled(!value);
            continue;
        }
        // An existing copy is reused: it is switched on when the mesh goes off, and the other way
        // round.
        obstacle_.childCollider->SetActive(value);
        mesh->SetEnabled(!value);
        mesh->SetConvex(false);
        break;
    }
}

void ObstacleEditLook::ErrorPlacing(bool value, const ty::MaterialRef& errorMaterial) {
    if (!value) {
        Restore(obstacle_.meshRenderer, obstacle_._materials);
        Restore(obstacle_.skinnedMeshRenderer, obstacle_._skinnedMaterials);
        return;
    }
    // Checked before any slot is touched, so an empty material is not written over the hazard's
    // look.
    if (!errorMaterial) {
        ty::Log::Warning("obstacle '{}': ErrorPlacing was given no error material; its look is kept",
                         obstacle_.GetObject().Name());
        return;
    }
    Tint(obstacle_.meshRenderer, errorMaterial);
    Tint(obstacle_.skinnedMeshRenderer, errorMaterial);
}

}  // namespace KestroGames::Tumbleyard

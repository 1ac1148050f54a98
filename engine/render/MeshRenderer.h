// MeshRenderer: draws a mesh with a material at its object's transform; SkinnedMeshRenderer adds blend
// shapes (weights 0–100 on the mesh's BlendShapes).
//
// Material slots: slot 0 colours the whole mesh (our meshes have one part); further slots are kept for
// game code that swaps materials but are not drawn. SharedMaterial() is the slot's material as given —
// changing it changes every renderer that shares it; OwnMaterial() first replaces the slot with a private
// copy (once) and returns that. Many renderers sharing a mesh and a material are drawn in one instanced
// call. Drawn only while active and enabled (they sit in SceneGraphics' list exactly then).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Material.h"

namespace ty {

class SceneGraphics;

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshRef mesh, MaterialRef material);
    // Copies the configuration: the copy shares the materials and makes its own copy on its first
    // OwnMaterial().
    MeshRenderer(const MeshRenderer& other);

    const MeshRef& GetMesh() const { return mesh_; }
    void SetMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

    const std::vector<MaterialRef>& Materials() const { return materials_; }
    void SetMaterials(std::vector<MaterialRef> materials);
    void SetMaterial(size_t slot, MaterialRef material);
    const MaterialRef& SharedMaterial() const;
    void SetSharedMaterial(MaterialRef material) { SetMaterial(0, std::move(material)); }
    // Slot 0 as this renderer's own copy (made on the first call, or again when the slot was replaced).
    Material& OwnMaterial();

    // The mesh as drawn this frame (skinned renderers give their blended copy).
    virtual const MeshRef& DrawnMesh() const { return mesh_; }

    bool castShadows = true;
    bool receiveShadows = true;

    void OnEnabled() override;
    void OnDisabled() override;

    int graphicsIndex = -1;  // place in SceneGraphics' list

  private:
    MeshRef mesh_;
    std::vector<MaterialRef> materials_;
    MaterialRef ownCopy_;
    SceneGraphics* graphics_ = nullptr;
};

class SkinnedMeshRenderer : public MeshRenderer {
  public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(MeshRef mesh, MaterialRef material);
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other);

    int BlendShapeCount() const;
    // Weight of shape `index`, 0–100 (values outside are allowed and extrapolate).
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // The mesh with the current weights applied (the base mesh while every weight is 0).
    // Blended again only when a weight changed; usable for a collider too.
    const MeshRef& DrawnMesh() const override;

  private:
    void Bake() const;

    std::vector<float> weights_;
    mutable std::shared_ptr<Mesh> baked_;
    mutable MeshRef bakedView_;  // the same mesh, read-only
    mutable const Mesh* bakedFrom_ = nullptr;
    mutable bool dirty_ = true;
};

}  // namespace ty

/*
 * Holds a renderer's mesh and material slots, and for skinned renderers blends shapes on the CPU.
 * Enabling puts the component in SceneGraphics' list and disabling takes it out.
 * SetBlendShapeWeight() only marks the blend stale; DrawnMesh() calls Bake() when some weight is
 * not 0, and Bake() redoes the work if the mark is set or the base mesh was swapped. The blended
 * mesh is a private copy, so other renderers sharing the base mesh keep its plain shape.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

namespace {
// SharedMaterial() returns a reference, so the case without slots needs a null object that
// outlives the call.
const MaterialRef kNoMaterial;
}

MeshRenderer::MeshRenderer(MeshRef mesh, MaterialRef material) : mesh_(std::move(mesh)) {
    materials_.push_back(std::move(material));
}

// ownCopy_ is left null, so the copy's first OwnMaterial() makes a fresh material even when slot 0
// holds the original's own one.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      mesh_(other.mesh_),
      materials_(other.materials_) {}

void MeshRenderer::SetMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
}

void MeshRenderer::SetMaterial(size_t slot, MaterialRef material) {
    // Slots skipped by the growth are null: setting slot 2 on an empty list leaves 0 and 1 null, a
    // case OwnMaterial() checks for.
    if (slot >= materials_.size())
        materials_.resize(slot + 1);
    materials_[slot] = std::move(material);
}

const MaterialRef& MeshRenderer::SharedMaterial() const {
    return materials_.empty() ? kNoMaterial : materials_[0];
}

Material& MeshRenderer::OwnMaterial() {
    if (materials_.empty() || !materials_[0]) {
        Log::Warning("renderer on '{}' has no material to copy; gave it a new white one", GetObject().Name());
        SetMaterial(0, Material::Create(GetObject().Name() + " material"));
    }
    if (ownCopy_ != materials_[0]) {
        ownCopy_ = materials_[0]->Copy();
        materials_[0] = ownCopy_;
    }
    return *ownCopy_;
}

void MeshRenderer::OnEnabled() {
    graphics_ = SceneGraphics::Find();
    if (graphics_)
        graphics_->Renderers().Add(this, graphicsIndex);
}

void MeshRenderer::OnDisabled() {
    if (graphics_)
        graphics_->Renderers().Remove(graphicsIndex, [](MeshRenderer& r) -> int& { return r.graphicsIndex; });
    graphics_ = nullptr;
}

// ---- skinned ----

SkinnedMeshRenderer::SkinnedMeshRenderer(MeshRef mesh, MaterialRef material)
    : MeshRenderer(std::move(mesh), std::move(material)) {
    // Sized now, so that the first weight set while playing costs no allocation.
    weights_.assign(size_t(BlendShapeCount()), 0.0f);
}

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& other)
    : MeshRenderer(other), weights_(other.weights_) {}

int SkinnedMeshRenderer::BlendShapeCount() const {
    return GetMesh() ? int(GetMesh()->blendShapes.size()) : 0;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Warning("skinned renderer: blend shape {} does not exist on mesh '{}' ({} shapes); reads 0",
                     index, GetMesh() ? GetMesh()->name : "none", BlendShapeCount());
        return 0.0f;
    }
    // SetMesh() does not resize the weights, so a mesh with more shapes can leave the list short;
    // the missing ones read 0.
    return size_t(index) < weights_.size() ? weights_[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Warning(
            "skinned renderer: blend shape {} does not exist on mesh '{}' ({} shapes); weight {} ignored",
            index, GetMesh() ? GetMesh()->name : "none", BlendShapeCount(), weight);
        return;
    }
    if (weights_.size() < size_t(BlendShapeCount()))
        weights_.resize(size_t(BlendShapeCount()), 0.0f);
    if (weights_[size_t(index)] != weight) {
        weights_[size_t(index)] = weight;
        dirty_ = true;
    }
}

const MeshRef& SkinnedMeshRenderer::DrawnMesh() const {
    if (!GetMesh() || std::all_of(weights_.begin(), weights_.end(), [](float w) { return w == 0.0f; }))
        return GetMesh();
    Bake();
    return bakedView_;
}

void SkinnedMeshRenderer::Bake() const {
    const Mesh& base = *GetMesh();
    if (!baked_ || bakedFrom_ != &base) {
        bakedFrom_ = &base;
        baked_ = std::make_shared<Mesh>(base);
        baked_->blendShapes.clear();
        baked_->name = base.name + " (blended)";
        bakedView_ = baked_;
        dirty_ = true;
    }
    if (!dirty_)
        return;
    dirty_ = false;
    // Starts over from the base, because the offsets are added in place and would otherwise pile
    // up on the last result.
    std::copy(base.positions.begin(), base.positions.end(), baked_->positions.begin());
    std::copy(base.normals.begin(), base.normals.end(), baked_->normals.begin());
    for (size_t s = 0; s < weights_.size() && s < base.blendShapes.size(); ++s) {
        // Weight 50 turns an offset of 0.2 into 0.1, and weight 150 turns it into 0.3.
        const float w = weights_[s] / 100.0f;
        if (w == 0.0f)
            continue;
        const BlendShape& shape = base.blendShapes[s];
        for (size_t i = 0; i < shape.positionOffsets.size() && i < baked_->positions.size(); ++i)
            baked_->positions[i] += shape.positionOffsets[i] * w;
        for (size_t i = 0; i < shape.normalOffsets.size() && i < baked_->normals.size(); ++i)
            baked_->normals[i] += shape.normalOffsets[i] * w;
    }
    // Added offsets change a normal's length; with no normal offsets the normals are still the
    // base's and the pass is skipped.
    if (std::any_of(base.blendShapes.begin(), base.blendShapes.end(),
                    [](const BlendShape& s) { return !s.normalOffsets.empty(); })) {
        for (Vec3& n : baked_->normals)
            n = glm::normalize(n);
    }
    // GpuCache uploads a mesh again when its version changes; without this step the GL copy would
    // keep the old shape.
    baked_->version++;
}

}  // namespace ty

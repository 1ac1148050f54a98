// GpuCache: the GL copies of meshes and textures, uploaded on first use and again when their version
// changes; entries unused for a few seconds of frames are freed.
//
// Entries keep their Mesh or Texture alive, so an address is never reused by another mesh while its GL
// copy exists. Vertex layout: position (location 0), normal (1), uv (2), interleaved; locations 3–6 are
// left for a per-instance model matrix. Needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <unordered_map>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/render/Texture.h"

namespace ty {

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    MeshRef keepAlive;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    TextureRef keepAlive;
};

class GpuCache {
  public:
    GpuCache() = default;
    ~GpuCache();
    // Frees every GL object now (the context is about to go).
    void Clear();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The GL mesh, uploaded or refreshed as needed; nullptr for an empty mesh.
    GpuMesh* Mesh(const MeshRef& mesh);
    GLuint Texture(const TextureRef& texture);
    // Looks a texture up by its address (for draw lists that carry raw pointers); 0 when unknown.
    GLuint TextureByAddress(const ty::Texture* texture);
    // A 1 × 1 white texture for surfaces without a picture.
    GLuint White();

    // Frees what was not used for `maxIdleFrames` frames.
    void EndFrame(uint64_t frame, uint64_t maxIdleFrames = 600);
    uint64_t Frame() const { return frame_; }

  private:
    void Upload(GpuMesh& gpu, const ty::Mesh& mesh);
    void Upload(GpuTexture& gpu, const ty::Texture& texture);

    std::unordered_map<const ty::Mesh*, GpuMesh> meshes_;
    std::unordered_map<const ty::Texture*, GpuTexture> textures_;
    std::vector<float> interleaved_;  // upload scratch, grown only by bigger meshes
    GLuint white_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace ty

/*
 * Keeps GL copies of meshes and textures, keyed by the address of the source object. A request
 * stamps the entry with the current frame, uploads again if the source's version differs from the
 * uploaded one, and returns the GPU side. EndFrame moves the frame number on and from time to time
 * drops entries that have gone unused too long. These calls and the destructor issue GL commands,
 * so the context must be current.
 */
#include "engine/render/GpuCache.h"

#include <vector>

namespace ty {

GpuCache::~GpuCache() {
    Clear();
}

// Ids are deleted before the maps are emptied, as the maps hold the only record of them here.
// white_ returns to 0 so that White() can build it again.
void GpuCache::Clear() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [key, t] : textures_)
        glDeleteTextures(1, &t.id);
    if (white_)
        glDeleteTextures(1, &white_);
    white_ = 0;
    meshes_.clear();
    textures_.clear();
}

GpuMesh* GpuCache::Mesh(const MeshRef& mesh) {
    // Nothing to draw gives null and creates no entry, so callers must check the result.
    if (!mesh || mesh->indices.empty() || mesh->positions.empty())
        return nullptr;
    GpuMesh& gpu = meshes_[mesh.get()];
    gpu.lastUsed = frame_;
    // The entry keeps a reference to its mesh, so the address used as key cannot be reused by
    // another mesh while the entry lives.
    if (!gpu.keepAlive)
        gpu.keepAlive = mesh;
    if (gpu.version != mesh->version)
        Upload(gpu, *mesh);
    return &gpu;
}

void GpuCache::Upload(GpuMesh& gpu, const ty::Mesh& mesh) {
    // The vertex array records the attribute layout and the index buffer binding, so this is set
    // up once per mesh.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        // Eight floats per vertex, 32 bytes: position at byte 0, normal at 12, uv at 24.
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    }
    const size_t n = mesh.positions.size();
    // Interleaving happens on upload only, never in a steady frame of an unchanging mesh.
    std::vector<float>& data = interleaved_;
    data.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.positions[i];
        // Missing normals point up and missing uvs are zero, so arrays shorter than positions are
        // accepted.
        const Vec3 nrm = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        float* d = &data[i * 8];
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nrm.x, d[4] = nrm.y, d[5] = nrm.z, d[6] = uv.x,
        d[7] = uv.y;
    }
    glBindVertexArray(gpu.vao);
    // The GL_ARRAY_BUFFER binding is not part of the vertex array, so it must be bound again
    // before writing; the index buffer comes back with the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // Storage only grows. After 100 vertices (3200 bytes), a mesh of 60 rewrites the first 1920
    // bytes in place.
    if (n > gpu.vertexCapacity) {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
        gpu.vertexCapacity = n;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(data.size() * sizeof(float)), data.data());
    }
    if (gpu.version == 0 || mesh.indices.size() > gpu.indexCapacity ||
        GLsizei(mesh.indices.size()) != gpu.indexCount) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        gpu.indexCapacity = mesh.indices.size();
    }
    gpu.indexCount = GLsizei(mesh.indices.size());
    gpu.version = mesh.version;
    // Unbinding keeps a later index buffer binding from changing this mesh's vertex array.
    glBindVertexArray(0);
}

GLuint GpuCache::Texture(const TextureRef& texture) {
    // No texture yields the white one, so a draw has something valid to sample.
    if (!texture)
        return White();
    GpuTexture& gpu = textures_[texture.get()];
    gpu.lastUsed = frame_;
    if (!gpu.keepAlive)
        gpu.keepAlive = texture;
    if (gpu.version != texture->Version())
        Upload(gpu, *texture);
    return gpu.id;
}

// Finds only textures already cached through Texture(), and gives 0 for others. The pointer is
// read only after the look-up succeeds, when the entry's reference keeps the texture alive.
GLuint GpuCache::TextureByAddress(const ty::Texture* texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end())
        return 0;
    it->second.lastUsed = frame_;
    if (it->second.version != texture->Version())
        Upload(it->second, *texture);
    return it->second.id;
}

void GpuCache::Upload(GpuTexture& gpu, const ty::Texture& texture) {
    if (!gpu.id)
        glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Rows are read as tightly packed, without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is allocated only when the size changes; otherwise the pixels are replaced in
    // place.
    if (gpu.width != texture.Width() || gpu.height != texture.Height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.Pixels().data());
        gpu.width = texture.Width();
        gpu.height = texture.Height();
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.Pixels().data());
    }
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps, and only level 0 exists, so a filter without
    // them must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture.Version();
}

GLuint GpuCache::White() {
    // Made on first request: one pixel that samples as 1 in all four channels.
    if (!white_) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void GpuCache::EndFrame(uint64_t frame, uint64_t maxIdleFrames) {
    // Done before the early return so the stamp advances every frame. Entries used in the coming
    // frame carry the number that its own EndFrame will receive.
    frame_ = frame + 1;
    // Sweeps on every 120th frame only. With maxIdleFrames 300, an entry last used in frame 100
    // survives frame 360 (260 idle) and goes at 480 (380 idle).
    if (frame % 120 != 0)
        return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame - it->second.lastUsed > maxIdleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            // erase returns the next entry; the erased iterator must not be advanced.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > maxIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ty

// ImGuiRenderer: draws Dear ImGui draw data (the interface's draw lists) with OpenGL, over the 3D scene.
//
// Vertices are ImGui's (position in screen points from the top left, uv, packed colour), indices 16-bit.
// Each command is clipped by a scissor rectangle in framebuffer pixels. Texture ids are SceneGraphics'
// texture ids (ty::Sprite::texture); the font atlas is one of them. Needs a current GL context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/GlShader.h"
#include "engine/render/InterfaceRuns.h"

struct ImDrawData;

namespace ty {

class GpuCache;
class SceneGraphics;

class ImGuiRenderer {
  public:
    ImGuiRenderer();
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    bool Ready() const { return shader_.Valid(); }
    // Returns the number of draw calls. Triangles of the atlas's commands that lie wholly on its white
    // texel are drawn with a flat-colour shader (InterfaceRuns), which looks the same and shades cheaper.
    int Draw(const ImDrawData& data, GpuCache& cache, const SceneGraphics& graphics, uint32_t atlasTextureId,
             int framebufferWidth, int framebufferHeight);
    void Release();

  private:
    GlShader shader_, flat_;
    std::vector<InterfaceRun> runs_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
};

}  // namespace ty

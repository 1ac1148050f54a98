/*
 * Turns finished ImGui draw lists into GL draw calls. The constructor builds two shader programs
 * and one vertex array with two buffers, which Draw() refills for each list in turn. For a drawn
 * command Draw() sets the scissor box and texture, has SplitInterfaceRuns() cut it into flat and
 * textured runs, and issues one indexed draw per run.
 */
#include "engine/render/ImGuiRenderer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GpuCache.h"
#include "engine/render/InterfaceRuns.h"
#include "engine/render/RenderShaders.h"
#include "engine/render/SceneGraphics.h"

namespace ty {

ImGuiRenderer::ImGuiRenderer() {
    if (!shader_.Build("interface", shaders::kOverlayVertex, shaders::kOverlayFragment))
        return;
    if (!flat_.Build("interface flat colour", shaders::kOverlayVertex, shaders::kOverlayFlatFragment)) {
        // Ready() asks only the textured shader, so releasing it here makes Draw() return 0
        // instead of running with half a pair.
        shader_.Release();
        return;
    }
    runs_.reserve(256);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records the index buffer bound while it is active, and each attribute
    // pointer records the array buffer bound at that moment, so both are bound before the pointers
    // are set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

ImGuiRenderer::~ImGuiRenderer() {
    Release();
}

// May run twice, as an explicit call and then from the destructor: the zeroed names skip the GL
// deletes the second time.
void ImGuiRenderer::Release() {
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
    vao_ = vertexBuffer_ = indexBuffer_ = 0;
    shader_.Release();
    flat_.Release();
}

int ImGuiRenderer::Draw(const ImDrawData& data, GpuCache& cache, const SceneGraphics& graphics,
                        uint32_t atlasTextureId, int framebufferWidth, int framebufferHeight) {
    if (!Ready() || data.CmdListsCount == 0)
        return 0;
    const ImVec2 origin = data.DisplayPos, size = data.DisplaySize, scale = data.FramebufferScale;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 × 1 = 1, where a source-alpha factor would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    // ImGui's points run down from the top left.
    const Mat4 projection = glm::ortho(origin.x, origin.x + size.x, origin.y + size.y, origin.y);
    flat_.Use();
    flat_.Set("uProjection", projection);
    shader_.Use();
    shader_.Set("uProjection", projection);
    shader_.Set("uTexture", 0);
    // The program in use, so that Use() runs only when the kind of run changes; it starts as the
    // one bound just above.
    const GlShader* current = &shader_;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    int calls = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // Replaces the whole store for each list, since a command's index offset counts from the
        // start of its own list.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     GLsizeiptr(list->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // From points to framebuffer pixels: with origin 0, scale 2 and a target 1000 pixels
            // high, y from 50 to 100 becomes 100 to 200, and the box's lower edge in GL is 1000 −
            // 200 = 800.
            const float x0 = (cmd.ClipRect.x - origin.x) * scale.x,
                        y0 = (cmd.ClipRect.y - origin.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - origin.x) * scale.x,
                        y1 = (cmd.ClipRect.w - origin.y) * scale.y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0)
                continue;
            // Scissor boxes count from the bottom left.
            glScissor(GLint(x0), GLint(float(framebufferHeight) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
            const auto id = uint32_t(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            const TextureRef& texture = graphics.FindTexture(id);
            glBindTexture(GL_TEXTURE_2D, texture ? cache.Texture(texture) : cache.White());
            // Without shared data there is no white texel to compare with; the atlas flag below is
            // then false too, so the command stays one textured run.
            const ImVec2 white = list->_Data ? list->_Data->TexUvWhitePixel : ImVec2(-1.0f, -1.0f);
            SplitInterfaceRuns(*list, cmd, white.x, white.y, id == atlasTextureId && list->_Data, runs_);
            for (const InterfaceRun& run : runs_) {
                const GlShader* wanted = run.flat ? &flat_ : &shader_;
                if (wanted != current) {
                    wanted->Use();
                    current = wanted;
                }
                // The last argument is a byte offset into the bound index buffer: first index 6
                // with 16-bit indices is byte 12.
                glDrawElements(GL_TRIANGLES, GLsizei(run.indexCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(size_t(run.firstIndex) * sizeof(ImDrawIdx)));
                ++calls;
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

}  // namespace ty

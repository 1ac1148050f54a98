/*
 * Keeps an offscreen framebuffer with a colour texture and a depth renderbuffer, and draws its
 * colour over the window. Bind comes before the scene is drawn and rebuilds everything when the
 * size differs; PresentTo comes after it. A failed build is remembered, so later calls to Bind
 * return false at once. Release, which the destructor also runs, makes GL calls and needs the
 * context while anything is held.
 */
#include "engine/render/SceneTarget.h"

#include "engine/core/Log.h"
#include "engine/render/RenderShaders.h"

namespace ty {

SceneTarget::~SceneTarget() {
    Release();
}

void SceneTarget::Release() {
    // The framebuffer name stands for its colour and depth too, as the three are made together.
    // Zeroing the names below makes a second call skip these deletes.
    if (fbo_) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
    stretch_.Release();
    fbo_ = color_ = depth_ = vao_ = 0;
    width_ = height_ = 0;
}

bool SceneTarget::Bind(int width, int height) {
    if (failed_)
        return false;
    if (fbo_ && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return true;
    }
    Release();
    if (!stretch_.Build("scene stretch", shaders::kStretchVertex, shaders::kStretchFragment)) {
        failed_ = true;
        Log::Error(
            "renderer: the scene stretch shader failed (see above); drawing into the window, without depth");
        return false;
    }
    // No attributes are set up on it, but a core profile draws nothing without a bound vertex
    // array.
    glGenVertexArrays(1, &vao_);
    width_ = width;
    height_ = height;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    if (!failed_)
        Log::Error(
            "renderer: the scene target ({} x {} px) is incomplete; drawing into the window, without depth",
            width, height);
    failed_ = true;
    Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

void SceneTarget::PresentTo(int width, int height) {
    if (!fbo_)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scene may have used a smaller viewport, say 640 by 360 for a 1280 by 720 window.
    glViewport(0, 0, width, height);
    // These three stay off on return, so a later pass that needs one must enable it itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    stretch_.Use();
    stretch_.Set("uScene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    // Two triangles rather than one oversized one: a software rasteriser recognises a screen-aligned
    // textured rectangle drawn into a window without depth and copies it with its fast span code (Mesa's
    // llvmpipe: about a fifteenth of the instructions of its general path).
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}

}  // namespace ty

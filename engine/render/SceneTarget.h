// SceneTarget: an offscreen colour + depth framebuffer the 3D scene is drawn into when the render scale
// is below 1, then stretched over the window with a linear filter. Fewer pixels shaded is what makes a
// software rasteriser or a phone's GPU keep its frame rate; the interface is drawn afterwards at the
// window's full resolution, so text stays crisp.
#pragma once

#include <epoxy/gl.h>

#include "engine/render/GlShader.h"

namespace ty {

class SceneTarget {
  public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes (or remakes, when the size changed) the target and binds it for drawing. False, with the
    // reason in the log once, when the driver refuses the framebuffer.
    bool Bind(int width, int height);
    // Stretches the colour over framebuffer 0 of the given size (one textured triangle: a scaling blit
    // is slower on software rasterisers).
    void PresentTo(int width, int height);
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    GlShader stretch_;
    GLuint vao_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool failed_ = false;
};

}  // namespace ty

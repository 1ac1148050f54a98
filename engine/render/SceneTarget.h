// SceneTarget: the offscreen colour + depth framebuffer the 3D scene is drawn into, the window's size times
// the render scale, then stretched over the window with a linear filter (a plain copy at scale 1). Fewer
// pixels shaded is what makes a software rasteriser or a phone's GPU keep its frame rate; the interface is
// drawn afterwards at the window's full resolution, so text stays crisp. The window itself has no depth.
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
    // Stretches the colour over framebuffer 0 of the given size (one textured rectangle: a scaling blit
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

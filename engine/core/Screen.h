// Screen: the size of the drawing surface in screen points (origin bottom left, y up).
//
// The window loop sets it from the window; headless runs keep the portrait default of 540 x 960, so
// cameras and canvases behave the same with and without a window.
#pragma once

namespace ty {

class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int Width();
    static int Height();
    static float Aspect() { return float(Width()) / float(Height()); }
    // Pixels per screen point (2 on a high-density display).
    static float PixelScale();
    static void Set(int width, int height, float pixelScale = 1.0f);
};

}  // namespace ty

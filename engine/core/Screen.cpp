/*
 * Holds the surface size and pixel scale as process-wide values; Set keeps each side at 1 or more,
 * so Aspect does not divide by zero.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace ty {

namespace {
int width = Screen::kDefaultWidth;
int height = Screen::kDefaultHeight;
float scale = 1.0f;
}  // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}
float Screen::PixelScale() {
    return scale;
}
void Screen::Set(int w, int h, float pixelScale) {
    width = std::max(1, w);
    height = std::max(1, h);
    scale = pixelScale > 0.0f ? pixelScale : 1.0f;
}

}  // namespace ty

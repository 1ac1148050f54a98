/*
 * Holds pixels in memory as four bytes each, row after row, converted from float colours. Create
 * raises each side to at least 1, which keeps the edge clamping in GetPixel valid. Writes raise
 * version_, so a change can be noticed without comparing pixels.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace ty {

namespace {
uint8_t ToByte(float v) {
    // Adding a half rounds to the nearest byte: 0.5 becomes 128.
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

TextureRef Texture::Create(int width, int height, const Vec4& fill, std::string name) {
    auto t = std::make_shared<Texture>();
    if (width < 1 || height < 1) {
        Log::Warning("texture '{}': size {} x {} is not positive; made 1 x 1 instead", name, width, height);
        width = std::max(width, 1);
        height = std::max(height, 1);
    }
    t->name_ = std::move(name);
    t->width_ = width;
    t->height_ = height;
    t->pixels_.resize(size_t(width) * size_t(height) * 4);
    t->Fill(fill);
    return t;
}

Vec4 Texture::GetPixel(int x, int y) const {
    // Reads outside take the nearest edge pixel, so x = -3 reads column 0, while SetPixel drops
    // such writes and leaves the version alone.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = ToByte(color.x);
    p[1] = ToByte(color.y);
    p[2] = ToByte(color.z);
    p[3] = ToByte(color.w);
    ++version_;
}

void Texture::Fill(const Vec4& color) {
    const uint8_t c[4] = {ToByte(color.x), ToByte(color.y), ToByte(color.z), ToByte(color.w)};
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::copy(c, c + 4, pixels_.begin() + std::ptrdiff_t(i));
    ++version_;
}

}  // namespace ty

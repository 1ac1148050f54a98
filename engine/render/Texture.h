// Texture: a picture in memory — RGBA, 8 bits a channel, rows from the bottom up (the y-up screen's and
// OpenGL's order) — that meshes, sprites and interface images draw.
//
// The pixels live on the CPU; the renderer uploads a texture again whenever its version changes, so
// pictures rendered offscreen and pictures made in code work the same way, with or without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace ty {

class Texture;
using TextureRef = std::shared_ptr<Texture>;

class Texture {
  public:
    static TextureRef Create(int width, int height, const Vec4& fill = Vec4(0.0f),
                             std::string name = "Texture");

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // 4 bytes a pixel; row 0 is the bottom row.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    std::vector<uint8_t>& EditPixels() {
        ++version_;
        return pixels_;
    }
    Vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Vec4& color);
    void Fill(const Vec4& color);
    // Bumped by every change; uploads compare against it.
    uint64_t Version() const { return version_; }

    bool smooth = true;  // linear filtering; false = nearest

  private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace ty

// Screenshot: writes the pixels of the current GL framebuffer to a PNG file (stb_image_write).
//
// The file is written next to its final name and renamed over it, so a reader never sees half a
// picture. Needs a current GL context.
#pragma once

#include <filesystem>

namespace ty {

// Reads `width` × `height` pixels of the bound read framebuffer; true when the file was written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height);

}  // namespace ty

/*
 * Reads the framebuffer back into memory, makes it opaque, and encodes it to a temporary file that
 * is then renamed into place.
 */
#include "engine/platform/Screenshot.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace ty {

bool SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("screenshot '{}': the window is {} x {} pixels; nothing written", file.string(), width,
                   height);
        return false;
    }
    std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
    // Rows must come without padding, as the buffer size and the width * 4 stride assume; an
    // alignment of 8 would pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The window is opaque; a cleared alpha channel must not make the picture see-through.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    std::error_code ec;
    // An error here is not checked: if the folder is missing, the write below fails and reports
    // it.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temporary = file.string() + ".partial";
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(temporary.c_str(), width, height, 4, pixels.data(), width * 4);
    // The flip is a global stb setting, so it is put back before the result is looked at, on
    // failure too.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("screenshot: could not write '{}' (check the folder exists and is writable)",
                   temporary.string());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        Log::Error("screenshot: could not move '{}' to '{}': {}", temporary.string(), file.string(),
                   ec.message());
        return false;
    }
    Log::Info("screenshot written to '{}' ({} x {})", file.string(), width, height);
    return true;
}

}  // namespace ty

#include "engine/ui/UiFonts.h"

#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace ty {

namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Basic Latin, Latin-1 and a few signs the game's texts use (ellipsis, euro, arrows, check mark).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0x20AC, 0x20AC,
                                0x2190, 0x2193, 0x2713, 0x2714, 0};

ImFont* LoadFont(ImFontAtlas& atlas, const char* path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        Log::Error(
            "interface font '{}' is missing; using the built-in fallback font (install fonts-dejavu-core)",
            path);
        ImFontConfig config;
        config.SizePixels = UiFonts::kBakedSize;
        return atlas.AddFontDefault(&config);
    }
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    return atlas.AddFontFromFileTTF(path, UiFonts::kBakedSize, &config, kGlyphRanges);
}

}  // namespace

UiFonts& UiFonts::Shared() {
    // One atlas for the whole process: it never changes once baked and costs tens of milliseconds to make.
    static UiFonts* fonts = new UiFonts();
    return *fonts;
}

UiFonts::UiFonts() {
    atlas_ = IM_NEW(ImFontAtlas)();
    atlas_->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    regular_ = LoadFont(*atlas_, kRegularPath);
    bold_ = LoadFont(*atlas_, kBoldPath);
    if (!atlas_->Build())
        Log::Error("interface font atlas could not be built; text will not show");
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas_->GetTexDataAsRGBA32(&pixels, &w, &h);
}

const unsigned char* UiFonts::Pixels(int& width, int& height) const {
    unsigned char* pixels = nullptr;
    atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
    return pixels;
}

Vec2 UiFonts::WhiteUv() const {
    return Vec2(atlas_->TexUvWhitePixel.x, atlas_->TexUvWhitePixel.y);
}

}  // namespace ty

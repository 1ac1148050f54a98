/*
 * Turns rectangles, fans, quads and text into Dear ImGui draw lists for one frame. BeginFrame
 * resets the state, the drawing calls append geometry under the current transform, clip and
 * texture, and EndFrame gathers the lists used. A shape first picks its texture, then reserves
 * room, then writes vertices and indices; reserving may switch to another list, so list positions
 * are read only after it. Callers work with y up, while the lists hold y down.
 */
#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/ui/UiFonts.h"

namespace ty {

namespace {

// Lets 16-bit indices, the default ImDrawIdx, address a full list: with 65535 vertices the highest
// index is 65534.
constexpr int kMaxVerticesPerList = 65535;

ImU32 PackColor(Vec4 c) {
    // Without the clamp a channel of 1.5 would pack as 383, which needs more than 8 bits and would
    // spill into its neighbour.
    c = glm::clamp(c, Vec4(0.0f), Vec4(1.0f));
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return ImU32(v * 255.0f + 0.5f); };
    return (byte(c.w) << IM_COL32_A_SHIFT) | (byte(c.z) << IM_COL32_B_SHIFT) |
           (byte(c.y) << IM_COL32_G_SHIFT) | (byte(c.x) << IM_COL32_R_SHIFT);
}

void* TextureOf(const Sprite* sprite, void* fontTexture) {
    // Untextured shapes sample the white pixel of the font texture, so they can share a draw
    // command with text.
    if (!sprite || !sprite->HasTexture())
        return fontTexture;
    return reinterpret_cast<void*>(uintptr_t(sprite->texture));
}

// Texture coordinates of a point given as a fraction of the rectangle (y up).
Vec2 UvAt(const Sprite* sprite, Vec2 fraction, Vec2 white) {
    if (!sprite || !sprite->HasTexture())
        return white;
    // The y bounds are swapped because v grows downwards: with a 0..1 sprite, the bottom left
    // fraction (0, 0) reads (0, 1).
    return Vec2(glm::mix(sprite->uvMin.x, sprite->uvMax.x, fraction.x),
                glm::mix(sprite->uvMax.y, sprite->uvMin.y, fraction.y));
}

}  // namespace

UiPainter::UiPainter()
    : shared_(std::make_unique<ImDrawListSharedData>()), data_(std::make_unique<ImDrawData>()) {
    UiFonts& fonts = UiFonts::Shared();
    ImFontAtlas& atlas = fonts.Atlas();
    // An ImGui context normally fills this shared data; the lists here are made without one, so it
    // is filled by hand. Each list keeps a pointer to it.
    shared_->TexUvWhitePixel = atlas.TexUvWhitePixel;
    shared_->TexUvLines = atlas.TexUvLines;
    shared_->Font = fonts.Regular();
    shared_->FontSize = UiFonts::kBakedSize;
    shared_->CurveTessellationTol = 1.25f;
    shared_->SetCircleTessellationMaxError(0.3f);
    shared_->InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
}

// Defined here because unique_ptr needs the complete ImGui types to destroy them.
UiPainter::~UiPainter() = default;

void UiPainter::BeginFrame(Vec2 screenSize, float pixelScale, void* fontTexture) {
    screen_ = screenSize;
    fontTexture_ = fontTexture;
    texture_ = fontTexture;
    clipped_ = false;
    transform_ = glm::mat3(1.0f);
    scale_ = 1.0f;
    shared_->ClipRectFullscreen = ImVec4(0.0f, 0.0f, screenSize.x, screenSize.y);
    // Only the record of lists in use is cleared; lists_ keeps its lists, so their buffers serve
    // again in later frames.
    used_.clear();
    list_ = nullptr;
    data_->Clear();
    data_->DisplaySize = ImVec2(screenSize.x, screenSize.y);
    data_->FramebufferScale = ImVec2(pixelScale, pixelScale);
    // The first list is begun lazily, so an empty interface hands over no lists at all.
}

const ImDrawData* UiPainter::EndFrame() {
    int vertices = 0, indices = 0;
    for (ImDrawList* list : used_) {
        list->_PopUnusedDrawCmd();
        vertices += list->VtxBuffer.Size;
        indices += list->IdxBuffer.Size;
    }
    data_->Valid = true;
    // The result points into used_, so it is good only until the next BeginFrame clears that
    // vector.
    data_->CmdLists = used_.empty() ? nullptr : used_.data();
    data_->CmdListsCount = int(used_.size());
    data_->TotalVtxCount = vertices;
    data_->TotalIdxCount = indices;
    return data_.get();
}

const ImDrawData* UiPainter::DrawData() const {
    return data_.get();
}

void UiPainter::SetTransform(const glm::mat3& localToScreen, float screenScale) {
    transform_ = localToScreen;
    scale_ = screenScale;
}

void UiPainter::SetClip(const Rect* screenClip) {
    // Leaving early when nothing changes avoids needless clip changes, which can split draw
    // commands.
    if (!screenClip && !clipped_)
        return;
    if (screenClip && clipped_ && *screenClip == clip_)
        return;
    clipped_ = screenClip != nullptr;
    if (screenClip)
        clip_ = *screenClip;
    if (!list_)
        return;  // applied when the list begins
    // Popping first keeps one entry on the clip stack, and the false below makes the new clip
    // replace the old one rather than intersect it. The y bounds swap as they flip: on a screen
    // 1080 high, 100..300 becomes 780..980.
    list_->PopClipRect();
    if (clipped_)
        list_->PushClipRect(ImVec2(clip_.min.x, screen_.y - clip_.max.y),
                            ImVec2(clip_.max.x, screen_.y - clip_.min.y), false);
    else
        list_->PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(screen_.x, screen_.y), false);
}

void UiPainter::Reserve(int indices, int vertices) {
    // Must come first: list_ may still be null, or too full for this shape.
    EnsureRoom(vertices);
    list_->PrimReserve(indices, vertices);
}

void UiPainter::EnsureRoom(int vertices) {
    // At 65532 vertices, four more would make 65536, so a new list begins. It inherits nothing
    // from the previous one, hence the texture and clip are pushed again below.
    if (!list_ || list_->VtxBuffer.Size + vertices > kMaxVerticesPerList) {
        size_t index = used_.size();
        if (index == lists_.size())
            lists_.push_back(std::make_unique<ImDrawList>(shared_.get()));
        list_ = lists_[index].get();
        used_.push_back(list_);
        list_->_ResetForNewFrame();
        list_->PushTextureID(texture_);
        if (clipped_)
            list_->PushClipRect(ImVec2(clip_.min.x, screen_.y - clip_.max.y),
                                ImVec2(clip_.max.x, screen_.y - clip_.min.y), false);
        else
            list_->PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(screen_.x, screen_.y), false);
    }
}

void UiPainter::UseTexture(void* texture) {
    // Before the first list exists the texture is only remembered, and EnsureRoom pushes it when
    // the list begins.
    if (texture == texture_ && list_)
        return;
    texture_ = texture;
    if (list_) {
        list_->PopTextureID();
        list_->PushTextureID(texture);
    }
}

Vec2 UiPainter::ToDraw(Vec2 local) const {
    Vec3 q = transform_ * Vec3(local, 1.0f);
    // Dividing by q.z supports perspective transforms; an affine one has q.z = 1. A q.z near zero
    // skips the division to avoid huge or infinite positions.
    Vec2 p = std::abs(q.z) > 1e-12f ? Vec2(q.x, q.y) / q.z : Vec2(q.x, q.y);
    return Vec2(p.x, screen_.y - p.y);
}

void UiPainter::WriteVertex(Vec2 local, Vec2 uv, unsigned int color) {
    Vec2 p = ToDraw(local);
    list_->PrimWriteVtx(ImVec2(p.x, p.y), ImVec2(uv.x, uv.y), color);
}

void UiPainter::FillRect(const Rect& r, Vec4 color, const Sprite* sprite) {
    FillRectPart(r, Rect{Vec2(0.0f), Vec2(1.0f)}, color, sprite);
}

// The same fractions place the corners and pick the texture coordinates, so a partial fill crops
// the sprite instead of squeezing it. With r 200 wide and part 0..0.25 in x, the first 50 units
// show the first quarter of the image.
void UiPainter::FillRectPart(const Rect& r, const Rect& part, Vec4 color, const Sprite* sprite) {
    if (color.w <= 0.0f || part.Width() <= 0.0f || part.Height() <= 0.0f)
        return;
    UseTexture(TextureOf(sprite, fontTexture_));
    Reserve(6, 4);
    Vec2 white = UiFonts::Shared().WhiteUv();
    ImU32 c = PackColor(color);
    Vec2 size = r.Size();
    Vec2 fractions[4] = {part.min, Vec2(part.min.x, part.max.y), part.max, Vec2(part.max.x, part.min.y)};
    // Taken after Reserve, which may change the list, and before the vertices, since writing each
    // one advances this counter.
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    for (const Vec2& f : fractions)
        WriteVertex(r.min + f * size, UvAt(sprite, f, white), c);
    const ImDrawIdx order[6] = {0, 1, 2, 0, 2, 3};
    for (ImDrawIdx i : order)
        list_->PrimWriteIdx(ImDrawIdx(base + i));
}

// All triangles share points[0], so a convex outline is filled correctly. Five points give three
// triangles and nine indices.
void UiPainter::FillFan(const Rect& r, const Vec2* points, int count, Vec4 color, const Sprite* sprite) {
    if (color.w <= 0.0f || count < 3)
        return;
    UseTexture(TextureOf(sprite, fontTexture_));
    Reserve(3 * (count - 2), count);
    Vec2 white = UiFonts::Shared().WhiteUv();
    ImU32 c = PackColor(color);
    // The floor prevents a division by zero when the rectangle is flat.
    Vec2 size = glm::max(r.Size(), Vec2(1e-6f));
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    for (int i = 0; i < count; ++i)
        WriteVertex(points[i], UvAt(sprite, (points[i] - r.min) / size, white), c);
    for (int i = 1; i + 1 < count; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(ImDrawIdx(base + i));
        list_->PrimWriteIdx(ImDrawIdx(base + i + 1));
    }
}

void UiPainter::FillQuad(const Vec2 (&corners)[4], Vec4 color, const Sprite* sprite) {
    if (color.w <= 0.0f)
        return;
    UseTexture(TextureOf(sprite, fontTexture_));
    Reserve(6, 4);
    Vec2 white = UiFonts::Shared().WhiteUv();
    ImU32 c = PackColor(color);
    // Sets the corner order callers must follow: bottom left, top left, top right, bottom right of
    // the sprite.
    const Vec2 fractions[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    for (int i = 0; i < 4; ++i)
        WriteVertex(corners[i], UvAt(sprite, fractions[i], white), c);
    const ImDrawIdx order[6] = {0, 1, 2, 0, 2, 3};
    for (ImDrawIdx i : order)
        list_->PrimWriteIdx(ImDrawIdx(base + i));
}

// Carries DrawText's state through the layout callback's context pointer. It borrows the box and
// style, so it must not outlive that call.
struct TextLineDrawer {
    UiPainter* painter;
    const Rect* box;
    const TextStyle* style;
    float top;
    unsigned int color;
};

void UiPainter::DrawLine(const TextLine& line, Vec2 topLeft, float size, bool bold, unsigned int color) {
    if (line.text.empty() || scale_ <= 0.0f)
        return;
    UseTexture(fontTexture_);
    // A glyph takes four vertices and at least one byte of text, so the byte count is an upper
    // bound.
    EnsureRoom(4 * int(line.text.size()));  // the font reserves its own vertices
    ImFont* font = TextLayout::Font(bold);
    // Read after EnsureRoom, which may switch lists; the loop below then moves only this line's
    // vertices.
    int first = list_->VtxBuffer.Size;
    const ImVec4 noClip(-1e9f, -1e9f, 1e9f, 1e9f);
    // Glyphs are laid out at their size on the screen, then mapped like every other vertex.
    font->RenderText(list_, size * scale_, ImVec2(0.0f, 0.0f), color, noClip, line.text.data(),
                     line.text.data() + line.text.size(), 0.0f, false);
    // Undoes the layout scale before ToDraw applies the transform: size 20 at scale 1.5 is laid
    // out at 30, then multiplied by 2/3. The y offset is subtracted because the font lays out
    // downwards.
    float inverse = 1.0f / scale_;
    for (int i = first; i < list_->VtxBuffer.Size; ++i) {
        ImDrawVert& v = list_->VtxBuffer[i];
        Vec2 p = ToDraw(Vec2(topLeft.x + v.pos.x * inverse, topLeft.y - v.pos.y * inverse));
        v.pos = ImVec2(p.x, p.y);
    }
}

void UiPainter::DrawText(std::string_view text, const Rect& box, const TextStyle& style, Vec4 color) {
    if (text.empty() || color.w <= 0.0f || style.size <= 0.0f)
        return;
    float wrap = style.wrap ? box.Width() : 0.0f;
    // This first pass only counts lines, because vertical alignment needs the total height before
    // any line is placed. Both passes must use the same wrap width and style.
    int lines = TextLayout::ForEachLine(
        text, style.size, style.bold, wrap, [](void*, const TextLine&, int) {}, nullptr);
    float lineHeight = style.size * style.lineSpacing;
    float total = float(lines) * lineHeight;
    float top = box.max.y;
    if (style.vertical == VerticalAlign::Middle)
        top = box.Center().y + total * 0.5f;
    else if (style.vertical == VerticalAlign::Bottom)
        top = box.min.y + total;
    TextLineDrawer drawer{this, &box, &style, top, PackColor(color)};
    TextLayout::ForEachLine(
        text, style.size, style.bold, wrap,
        [](void* context, const TextLine& line, int index) {
            auto& d = *static_cast<TextLineDrawer*>(context);
            float x = d.box->min.x;
            if (d.style->horizontal == HorizontalAlign::Center)
                x = d.box->Center().x - line.width * 0.5f;
            else if (d.style->horizontal == HorizontalAlign::Right)
                x = d.box->max.x - line.width;
            float y = d.top - float(index) * d.style->size * d.style->lineSpacing;
            d.painter->DrawLine(line, Vec2(x, y), d.style->size, d.style->bold, d.color);
        },
        &drawer);
}

}  // namespace ty

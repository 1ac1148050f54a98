/*
 * Builds ImGui draw data from small UI scenes and inspects the vertices, commands and lists
 * directly, with no renderer. Each test places its widgets, runs a frame and calls BuildDrawData.
 * Widgets are placed in canvas units with y up, while the output is in screen points with y down
 * on a 540 x 960 screen, so expected values are halved and then flipped. Built data goes into
 * lists that are used again by the next build, so anything to be compared later must be copied out
 * first.
 */
#include <imgui.h>

#include <cstdint>

#include "engine/ui/TextLabel.h"
#include "engine/ui/UiFonts.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ty::testing {
namespace {

// Starts inside out, with min above max, so the first point added sets both. With no points it
// stays that way.
struct Bounds {
    Vec2 min{1e9f}, max{-1e9f};
    void Add(ImVec2 p) {
        min = glm::min(min, Vec2(p.x, p.y));
        max = glm::max(max, Vec2(p.x, p.y));
    }
};

// The screen bounds (ImGui's y-down points) of every vertex handed over.
Bounds AllBounds(const ImDrawData* data) {
    Bounds b;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            b.Add(v.pos);
    }
    return b;
}

class UiDrawDataTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = &MakeCanvas();
    }
    // Makes a box whose bottom-left corner sits `anchored` canvas units from the canvas's
    // bottom-left corner. MakeBox alone places boxes from the centre, so the rectangle is
    // configured again.
    SceneObject& Corner(Vec2 anchored, Vec2 size) {
        SceneObject& o = MakeBox(canvas_->GetTransform(), Vec2(0), size);
        o.Get<UiRect>()->Configure(Vec2(0), Vec2(0), Vec2(0), anchored, size);
        return o;
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(UiDrawDataTest, ImageBecomesAQuadInTopLeftScreenPoints) {
    SceneObject& o = Corner(Vec2(20, 40), Vec2(100, 50));  // screen x 10..60, y 20..45 (y up)
    o.Get<Image>()->color = Vec4(1, 0, 0, 1);
    RunFrames(1);
    const ImDrawData* data = Ui().BuildDrawData();
    ASSERT_TRUE(data->Valid);
    ASSERT_EQ(data->CmdListsCount, 1);
    // Four corners and two triangles of three indices each.
    EXPECT_EQ(data->TotalVtxCount, 4);
    EXPECT_EQ(data->TotalIdxCount, 6);
    EXPECT_EQ(data->DisplaySize.x, 540.0f);
    EXPECT_EQ(data->DisplaySize.y, 960.0f);
    Bounds b = AllBounds(data);
    // The box's top edge is at y 45 counted upwards, so 960 − 45 = 915 is its smallest y here, and
    // its bottom edge gives 960 − 20 = 940.
    EXPECT_EQ(b.min, Vec2(10, 915));
    EXPECT_EQ(b.max, Vec2(60, 940));
    EXPECT_EQ(data->CmdLists[0]->VtxBuffer[0].col, IM_COL32(255, 0, 0, 255));
}

TEST_F(UiDrawDataTest, TexturesAreTheSpritesOwnAndPlainShapesUseTheFontAtlas) {
    SceneObject& plain = Corner(Vec2(0), Vec2(10, 10));
    SceneObject& pictured = Corner(Vec2(100, 0), Vec2(10, 10));
    pictured.Get<Image>()->sprite.texture = 7;
    // A made-up id: it is only compared, never read through. It must differ from the sprite's 7 to
    // tell the two commands apart.
    Ui().SetFontTexture(reinterpret_cast<void*>(uintptr_t(42)));
    RunFrames(1);
    const ImDrawData* data = Ui().BuildDrawData();
    ASSERT_EQ(data->CmdListsCount, 1);
    const ImDrawList* list = data->CmdLists[0];
    // ImGui binds one texture per command, so two textures mean two commands, in drawing order.
    ASSERT_EQ(list->CmdBuffer.Size, 2);
    EXPECT_EQ(list->CmdBuffer[0].TextureId, reinterpret_cast<void*>(uintptr_t(42)));
    EXPECT_EQ(list->CmdBuffer[1].TextureId, reinterpret_cast<void*>(uintptr_t(7)));
    // The plain quad samples the atlas's white texel.
    Vec2 white = UiFonts::Shared().WhiteUv();
    EXPECT_EQ(list->VtxBuffer[0].uv.x, white.x);
    EXPECT_EQ(list->VtxBuffer[0].uv.y, white.y);
    Ui().SetFontTexture(nullptr);
    (void)plain;
}

TEST_F(UiDrawDataTest, FilledImagesCoverOnlyTheirFill) {
    struct Case {
        const char* what;
        ImageFill fill;
        // What it means depends on the fill: 0 is left, and 1 right, for horizontal fills; 0 is
        // the bottom for vertical and radial ones, and 2 the top for radial ones.
        int origin;
        float amount;
        Vec2 min, max;  // y-down screen points; the box spans x 0..100, y 860..960
    };
    // The box is 100 points wide, so a quarter filled from the right covers x 75..100. A clockwise
    // quarter from the top is the upper right quadrant, and a clockwise half from the bottom is
    // the left half.
    const Case cases[] = {
        {"horizontal from the left", ImageFill::Horizontal, 0, 0.5f, {0, 860}, {50, 960}},
        {"horizontal from the right", ImageFill::Horizontal, 1, 0.25f, {75, 860}, {100, 960}},
        {"vertical from the bottom", ImageFill::Vertical, 0, 0.3f, {0, 930}, {100, 960}},
        {"radial quarter from the top, clockwise", ImageFill::Radial, 2, 0.25f, {50, 860}, {100, 910}},
        {"radial half from the bottom, clockwise", ImageFill::Radial, 0, 0.5f, {0, 860}, {50, 960}},
    };
    SceneObject& o = Corner(Vec2(0), Vec2(200, 200));
    Image& image = *o.Get<Image>();
    // One frame for all cases: the fill fields are read when the draw data is built, so changing
    // them needs no new frame.
    RunFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image.fill = c.fill;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        Bounds b = AllBounds(Ui().BuildDrawData());
        EXPECT_NEAR(b.min.x, c.min.x, 1e-3f);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-3f);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-3f);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-3f);
    }
    image.fillAmount = 0.0f;
    // An empty fill emits no vertices at all, not a quad of zero size.
    EXPECT_EQ(Ui().BuildDrawData()->TotalVtxCount, 0);
}

TEST_F(UiDrawDataTest, TextIsAlignedAndWrappedInItsBox) {
    SceneObject& o = SceneObject::Create("Label", &canvas_->GetTransform());
    UiRect& r = o.Add<UiRect>();
    r.Configure(Vec2(0), Vec2(0), Vec2(0), Vec2(0), Vec2(400, 200));  // screen x 0..200, y 860..960 (down)
    TextLabel& label = o.Add<TextLabel>();
    label.SetText("Coins");
    label.style.size = 40.0f;  // 20 points on this screen
    label.style.wrap = false;
    RunFrames(1);

    label.SetAlignment(HorizontalAlign::Left, VerticalAlign::Top);
    // Kept as a copy of the numbers; the next build replaces the vertices they came from.
    Bounds left = AllBounds(Ui().BuildDrawData());
    EXPECT_NEAR(left.min.x, 0.0f, 3.0f);
    EXPECT_GE(left.min.y, 860.0f);
    // One 20-point line plus a point of slack.
    EXPECT_LE(left.max.y, 860.0f + 21.0f);

    label.SetAlignment(HorizontalAlign::Right, VerticalAlign::Bottom);
    Bounds right = AllBounds(Ui().BuildDrawData());
    EXPECT_NEAR(right.max.x, 200.0f, 3.0f);
    EXPECT_LE(right.max.y, 960.0f);
    EXPECT_GE(right.min.y, 960.0f - 21.0f);
    // Alignment may only shift the text, so its width must stay the same.
    EXPECT_NEAR(right.max.x - right.min.x, left.max.x - left.min.x, 1e-3f);

    label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    label.style.wrap = true;
    label.SetText("Tap and hold to drag the saw onto the course");
    Bounds wrapped = AllBounds(Ui().BuildDrawData());
    EXPECT_GE(wrapped.min.x, 0.0f);
    EXPECT_LE(wrapped.max.x, 200.0f);
    // More than two lines of 20 points, so the sentence really wrapped.
    EXPECT_GT(wrapped.max.y - wrapped.min.y, 40.0f) << "several lines";
    // The middle of the box, (860 + 960) / 2.
    EXPECT_NEAR((wrapped.min.y + wrapped.max.y) * 0.5f, 910.0f, 6.0f) << "centred as a block";
}

TEST_F(UiDrawDataTest, ClippedChildrenCarryTheViewportAsTheirClipRectangle) {
    SceneObject& view = Corner(Vec2(100, 100), Vec2(200, 100));  // screen x 50..150, y 50..100 (up)
    view.Get<UiRect>()->clipsChildren = true;
    // Centred 80 units above the viewport's middle, the row spans 30..130 while the viewport ends
    // at 50, so it is only partly visible and still has to be drawn.
    MakeBox(view.GetTransform(), Vec2(0, 80), Vec2(100, 100), "Row");
    RunFrames(1);
    const ImDrawData* data = Ui().BuildDrawData();
    ASSERT_EQ(data->CmdListsCount, 1);
    const ImDrawList* list = data->CmdLists[0];
    ASSERT_EQ(list->CmdBuffer.Size, 2);
    ImVec4 clip = list->CmdBuffer[1].ClipRect;
    // The viewport spans y 50..100 counted upwards, which flips to 960 − 100 = 860 and 960 − 50 =
    // 910.
    EXPECT_EQ(Vec4(clip.x, clip.y, clip.z, clip.w), Vec4(50, 860, 150, 910));
    // The viewport's own quad comes first and is clipped only by the screen; its clipping applies
    // to its children.
    ImVec4 full = list->CmdBuffer[0].ClipRect;
    EXPECT_EQ(Vec4(full.x, full.y, full.z, full.w), Vec4(0, 0, 540, 960));

    // A row wholly outside the viewport is not handed over at all.
    MakeBox(view.GetTransform(), Vec2(0, -300), Vec2(100, 100), "Row far below");
    RunFrames(1);
    // Four vertices each for the viewport and the first row; the far row adds none.
    EXPECT_EQ(Ui().BuildDrawData()->TotalVtxCount, 8);
}

TEST_F(UiDrawDataTest, CanvasesDrawInSortOrderAndListsKeepTheirMemory) {
    // The higher canvas gets its box first, so drawing in creation order would put blue before
    // green and fail.
    Canvas& top = MakeCanvas(3);
    SceneObject& popup = MakeBox(top.GetTransform(), Vec2(0), Vec2(20, 20));
    popup.Get<Image>()->color = Vec4(0, 0, 1, 1);
    Corner(Vec2(0), Vec2(20, 20)).Get<Image>()->color = Vec4(0, 1, 0, 1);
    RunFrames(1);
    const ImDrawData* data = Ui().BuildDrawData();
    ASSERT_EQ(data->TotalVtxCount, 8);
    const ImDrawList* list = data->CmdLists[0];
    EXPECT_EQ(list->VtxBuffer[0].col, IM_COL32(0, 255, 0, 255)) << "sort order 0 first";
    // Each box has four vertices, so the second box starts at index 4.
    EXPECT_EQ(list->VtxBuffer[4].col, IM_COL32(0, 0, 255, 255));

    // The same addresses after five more builds show that the buffers are emptied and refilled
    // rather than allocated each frame.
    const void* vertices = list->VtxBuffer.Data;
    const void* indices = list->IdxBuffer.Data;
    for (int i = 0; i < 5; ++i) {
        RunFrames(1);
        data = Ui().BuildDrawData();
    }
    EXPECT_EQ(data->CmdLists[0], list);
    EXPECT_EQ(list->VtxBuffer.Data, vertices);
    EXPECT_EQ(list->IdxBuffer.Data, indices);
}

TEST_F(UiDrawDataTest, ManyWidgetsSpillIntoFurtherListsBeforeSixteenBitIndicesRunOut) {
    SceneObject& label = SceneObject::Create("Wall of text", &canvas_->GetTransform());
    label.Add<UiRect>().SetSize(Vec2(1000, 1800));
    std::string text;
    // 2200 repeats of 22 letters make 48400 glyphs, up to 193600 vertices at four a glyph, far
    // beyond what one list can index.
    for (int i = 0; i < 2200; ++i)
        text += "Saw hammer spring fan bomb ";
    label.Add<TextLabel>().SetText(text);
    label.Get<TextLabel>()->style.size = 10.0f;
    RunFrames(1);
    const ImDrawData* data = Ui().BuildDrawData();
    ASSERT_GE(data->CmdListsCount, 2);
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        // A 16-bit index reaches no further than 65535, so a list must be closed before it grows
        // past that.
        EXPECT_LE(list->VtxBuffer.Size, 65535);
        // Each list indexes from its own start, so the output does not depend on a renderer that
        // supports vertex offsets.
        for (const ImDrawCmd& cmd : list->CmdBuffer)
            EXPECT_EQ(cmd.VtxOffset, 0u);
    }
}

// Plain shapes take their texture colour from this texel; anything but opaque white would tint or
// fade them.
TEST(UiFontsTest, AtlasIsBakedWithAWhiteTexel) {
    int w = 0, h = 0;
    const unsigned char* pixels = UiFonts::Shared().Pixels(w, h);
    ASSERT_NE(pixels, nullptr);
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    Vec2 uv = UiFonts::Shared().WhiteUv();
    // The uv runs from 0 to 1, so scaling by the atlas size gives the pixel that it falls in.
    int x = int(uv.x * float(w)), y = int(uv.y * float(h));
    // Pixels are stored row by row with four bytes each; byte 0 and the alpha in byte 3 are
    // checked.
    const unsigned char* texel = pixels + 4 * (y * w + x);
    EXPECT_EQ(texel[0], 255);
    EXPECT_EQ(texel[3], 255);
}

}  // namespace
}  // namespace ty::testing

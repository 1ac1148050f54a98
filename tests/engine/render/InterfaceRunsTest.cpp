// The interface's draw commands split into flat-colour runs (every corner on the atlas's white texel) and
// textured runs, in the command's order.
#include "engine/render/InterfaceRuns.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

namespace ty {
namespace {

const ImVec2 kWhite(0.25f, 0.75f);

class InterfaceRunsTest : public ::testing::Test {
  protected:
    InterfaceRunsTest() : list_(&shared_) {
        shared_.TexUvWhitePixel = kWhite;
        shared_.ClipRectFullscreen = ImVec4(0, 0, 540, 960);
        list_._ResetForNewFrame();
        list_.PushClipRectFullScreen();
        list_.PushTextureID(ImTextureID(1));
    }
    // One quad (two triangles); on the white texel unless uvs are given.
    void Flat(float x) { list_.AddRectFilled(ImVec2(x, 0), ImVec2(x + 10, 10), IM_COL32(200, 40, 40, 255)); }
    void Textured(float x, ImVec2 uv0 = ImVec2(0, 0), ImVec2 uv1 = ImVec2(0.1f, 0.1f)) {
        list_.AddImage(ImTextureID(1), ImVec2(x, 0), ImVec2(x + 10, 10), uv0, uv1);
    }
    std::vector<InterfaceRun> Split(bool atlas = true) {
        std::vector<InterfaceRun> runs;
        SplitInterfaceRuns(list_, list_.CmdBuffer.back(), kWhite.x, kWhite.y, atlas, runs);
        return runs;
    }

    ImDrawListSharedData shared_;
    ImDrawList list_;
};

struct Expected {
    uint32_t first, count;
    bool flat;
};

void ExpectRuns(const std::vector<InterfaceRun>& runs, const std::vector<Expected>& expected) {
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].firstIndex, expected[i].first) << "run " << i;
        EXPECT_EQ(runs[i].indexCount, expected[i].count) << "run " << i;
        EXPECT_EQ(runs[i].flat, expected[i].flat) << "run " << i;
    }
}

TEST_F(InterfaceRunsTest, PanelsAndGlyphsAlternateInDrawingOrder) {
    Flat(0);
    Flat(20);  // joins the run before it
    Textured(40);
    Flat(60);
    ExpectRuns(Split(), {{0, 12, true}, {12, 6, false}, {18, 6, true}});
}

TEST_F(InterfaceRunsTest, ATriangleWithOneCornerOffTheWhiteTexelIsTextured) {
    // A quad whose uvs start on the white texel but end elsewhere: both triangles reach off it.
    Textured(0, kWhite, ImVec2(0.3f, 0.8f));
    // A quad wholly on the white texel drawn as an image is still flat.
    Textured(20, kWhite, kWhite);
    ExpectRuns(Split(), {{0, 6, false}, {6, 6, true}});
}

TEST_F(InterfaceRunsTest, APictureCommandIsOneTexturedRun) {
    Flat(0);
    Flat(20);
    ExpectRuns(Split(/*atlas=*/false), {{0, 12, false}});
}

TEST_F(InterfaceRunsTest, IndicesOutsideTheListAreDrawnTexturedAndNotRead) {
    Flat(0);
    list_.IdxBuffer[4] = ImDrawIdx(list_.VtxBuffer.Size + 7);  // the second triangle names a missing vertex
    ImDrawCmd& cmd = list_.CmdBuffer.back();
    cmd.ElemCount += 3;  // and the command claims three indices past the buffer's end
    ExpectRuns(Split(), {{0, 3, true}, {3, 6, false}});
}

TEST_F(InterfaceRunsTest, AnEmptyCommandHasNoRuns) {
    std::vector<InterfaceRun> runs{{5, 5, true}};
    SplitInterfaceRuns(list_, list_.CmdBuffer.back(), kWhite.x, kWhite.y, true, runs);
    EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace ty

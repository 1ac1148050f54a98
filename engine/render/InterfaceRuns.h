// InterfaceRuns: splits one interface draw command into runs of triangles that are flat colour (every
// corner on the font atlas's white texel) and runs that read the texture (glyphs, line fringes, pictures).
//
// A flat run can be drawn without sampling the atlas: it looks the same, and a software rasteriser shades
// such pixels at a fraction of the cost (panels and bars cover most of the interface). Runs keep the
// command's order, so what blends over what is unchanged. Pure logic, no GL.
#pragma once

#include <cstdint>
#include <vector>

struct ImDrawList;
struct ImDrawCmd;

namespace ty {

struct InterfaceRun {
    uint32_t firstIndex;  // into the list's index buffer
    uint32_t indexCount;
    bool flat;
};

// Replaces `runs` with the runs of `command` (an empty command has none). With `atlasCommand` false (the
// command draws a picture) the whole command is one textured run; indices outside the list make a
// triangle textured, so a bad list is drawn as ImGui would and never read out of bounds.
void SplitInterfaceRuns(const ImDrawList& list, const ImDrawCmd& command, float whiteU, float whiteV,
                        bool atlasCommand, std::vector<InterfaceRun>& runs);

}  // namespace ty

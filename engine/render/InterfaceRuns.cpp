/*
 * Sorts a command's triangles into flat and textured by their corners' uv and merges neighbours of
 * the same kind, in one pass over the indices.
 */
#include "engine/render/InterfaceRuns.h"

#include <imgui.h>

#include <algorithm>

namespace ty {

void SplitInterfaceRuns(const ImDrawList& list, const ImDrawCmd& command, float whiteU, float whiteV,
                        bool atlasCommand, std::vector<InterfaceRun>& runs) {
    runs.clear();
    const uint32_t first = command.IdxOffset, count = command.ElemCount;
    if (count == 0)
        return;
    if (!atlasCommand) {
        runs.push_back({first, count, false});
        return;
    }
    const uint32_t indexEnd = uint32_t(list.IdxBuffer.Size), vertexEnd = uint32_t(list.VtxBuffer.Size);
    // Indices 6 to 14 holding two flat triangles and then a textured one give {6, 6, true} and
    // {12, 3, false}; a leftover of one or two indices counts as textured.
    for (uint32_t i = first; i < first + count; i += 3) {
        const uint32_t corners = std::min<uint32_t>(3, first + count - i);
        bool flat = corners == 3;
        for (uint32_t k = 0; k < corners && flat; ++k) {
            if (i + k >= indexEnd) {
                flat = false;
                break;
            }
            // The uv compare is exact: a near miss only loses the shortcut and is drawn with the
            // texture.
            const uint32_t v = uint32_t(list.IdxBuffer[int(i + k)]) + command.VtxOffset;
            flat = v < vertexEnd && list.VtxBuffer[int(v)].uv.x == whiteU &&
                   list.VtxBuffer[int(v)].uv.y == whiteV;
        }
        if (!runs.empty() && runs.back().flat == flat)
            runs.back().indexCount += corners;
        else
            runs.push_back({i, corners, flat});
    }
}

}  // namespace ty

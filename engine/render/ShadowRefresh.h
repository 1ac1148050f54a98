// ShadowRefresh: whether the sun's shadow map is drawn again this frame or last frame's map still serves.
//
// The map is summed up by a digest of what it shows (the light's view and every caster's mesh and pose):
// while the digest stays the same the drawn map is exactly right and is kept (a course at rest, the camera
// still). When it changes the map is drawn again — at once when every frame counts, otherwise at most every
// second frame, sampled meanwhile with the light view it was drawn with, so still shadows stay in place
// and only moving ones trail a frame behind. Rasterising the map is most of a shadow's cost on a software
// rasteriser. Pure logic: the renderer feeds it digests and draws when told.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ty {

class ShadowRefresh {
  public:
    // This frame's digest; true when the map has to be drawn now. `everyFrame`: never keep a map that
    // no longer matches.
    bool NeedsDrawing(uint64_t digest, bool everyFrame);
    // The map's contents are gone (made again at another size, or freed): the next frame draws.
    void Forget() { hasMap_ = false; }

  private:
    uint64_t drawnDigest_ = 0;
    bool hasMap_ = false;
    bool drewLastFrame_ = false;
};

// Digests of the map's contents: start with `kDigestSeed`, mix in every word that matters.
inline constexpr uint64_t kDigestSeed = 0xcbf29ce484222325ull;
uint64_t MixDigest(uint64_t digest, const void* data, std::size_t bytes);

}  // namespace ty

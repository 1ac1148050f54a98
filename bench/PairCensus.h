// PairCensus: which pairs of the course's narrow phase cost what. While one is listening it stands in for
// the dispatcher's pair callback (and calls Bullet's own), timing each pair with the processor's cycle
// counter and sorting it by what the two sides are: the hazard kind or course part, the part's name, its
// layer, whether it is static, kinematic or dynamic, a trigger, its shape, and whether the pair held a
// contact point after the test or only overlapping bounds. A diagnosis tool for the benchmarks: it
// allocates while it counts, so nothing it watches should be measured for allocations.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class btCollisionDispatcher;
class btCollisionObject;

namespace ty {
class SceneObject;
}

namespace ty::bench {

// The scene object a collision object of our physics world stands for (a body's or a collider's), or null.
const SceneObject* SceneObjectOf(const btCollisionObject& o);

class PairCensus {
  public:
    explicit PairCensus(btCollisionDispatcher& dispatcher);
    ~PairCensus();
    PairCensus(const PairCensus&) = delete;
    PairCensus& operator=(const PairCensus&) = delete;

    // Cycles spent in the narrow phase while listening, and in the frames around it (`AddFrameCycles`).
    uint64_t PairCycles() const { return pairCycles_; }
    void AddFrameCycles(uint64_t cycles) { frameCycles_ += cycles; }

    // The table, dearest first: by what moves (static, kinematic, dynamic), then the `detailRows` dearest
    // pairs of parts.
    std::string Report(int detailRows) const;

    // The processor's cycle counter (on other processors than x86, nanoseconds of the steady clock).
    static uint64_t Ticks();

    // For the callback.
    void Count(const btCollisionObject& a, const btCollisionObject& b, uint64_t cycles, bool touching);

  private:
    struct Tally {
        uint64_t tests = 0;
        uint64_t touching = 0;
        uint64_t cycles = 0;
    };
    const std::string& Describe(const btCollisionObject& o);

    btCollisionDispatcher& dispatcher_;
    std::map<const btCollisionObject*, std::string> names_;
    std::map<std::string, Tally> byMotion_;
    std::map<std::string, Tally> byPart_;
    uint64_t pairCycles_ = 0;
    uint64_t frameCycles_ = 0;
};

}  // namespace ty::bench

// FrameTimeRing: the last frames' times in a fixed ring, and their percentiles.
//
// The window loop adds one sample per frame without allocating; when the ring is full the oldest sample
// goes. Percentiles use the nearest rank of the samples held (p of n → the ceil(p·n)-th smallest) and sort
// a scratch copy, so they are for reports, not for every frame.
#pragma once

#include <array>
#include <cstddef>

namespace ty {

class FrameTimeRing {
  public:
    static constexpr size_t kCapacity = 8192;  // over two minutes at 60 frames per second

    void Add(double milliseconds);
    size_t Count() const { return count_; }
    // 0 < fraction ≤ 1 (0.5 = median, 0.99 = p99); 0 when the ring is empty.
    double Percentile(double fraction) const;

  private:
    std::array<float, kCapacity> samples_{};
    mutable std::array<float, kCapacity> scratch_{};
    size_t next_ = 0;
    size_t count_ = 0;
};

}  // namespace ty

/*
 * Overwrites samples in a circle and ranks a copy of them, so queries leave their order alone.
 */
#include "engine/platform/FrameTimeRing.h"

#include <algorithm>
#include <cmath>

namespace ty {

void FrameTimeRing::Add(double milliseconds) {
    samples_[next_] = float(milliseconds);
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
}

double FrameTimeRing::Percentile(double fraction) const {
    if (count_ == 0)
        return 0.0;
    std::copy_n(samples_.begin(), count_, scratch_.begin());
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // The floor of 1 keeps rank - 1 from wrapping at fraction 0; 0.5 of 5 samples gives rank 3,
    // index 2.
    const size_t rank = std::max<size_t>(size_t(std::ceil(clamped * double(count_))), 1);
    auto nth = scratch_.begin() + std::ptrdiff_t(rank - 1);
    std::nth_element(scratch_.begin(), nth, scratch_.begin() + std::ptrdiff_t(count_));
    return double(*nth);
}

}  // namespace ty

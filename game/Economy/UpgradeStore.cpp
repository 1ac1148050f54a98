/*
 * Turns the purchase places in the settings store into a list of catalogue indices, and adds new
 * places behind them. Both directions build their key with BoughtKey. They are linked by
 * lastPlace_: reading sets it to the highest place found, saving hands out the next one.
 */
#include "game/Economy/UpgradeStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Log.h"

namespace KestroGames {

namespace {

// Fixed buffer so a save inside a frame allocates nothing for the key.
struct Key {
    std::array<char, ty::SettingsStore::kDeferredKeyLength + 1> text{};
    size_t length = 0;
    std::string_view View() const { return {text.data(), length}; }
};

Key BoughtKey(int course, size_t index) {
    Key key;
    const auto result =
        fmt::format_to_n(key.text.data(), key.text.size() - 1, "upgrades_v1_{}_{}_bought", course, index);
    // format_to_n reports the untruncated length, so it is capped at the characters the buffer
    // really holds.
    key.length = std::min(static_cast<size_t>(result.size), key.text.size() - 1);
    return key;
}

}  // namespace

std::vector<size_t> UpgradeStore::BoughtInOrder(size_t count) {
    struct Purchase {
        int place;
        size_t index;
    };
    std::vector<Purchase> purchases;
    lastPlace_ = 0;
    // Every stored place counts for the next purchase's, even past a shorter catalogue, so no two share one.
    for (size_t i = 0; i < std::max(count, kMaxEntries); ++i) {
        const Key key = BoughtKey(course_, i);
        if (!settings_.Has(key.View()))
            continue;
        const int place = settings_.GetInt(key.View(), 0);
        if (place < 1) {
            if (i < count)
                ty::Log::Warning(
                    "stored purchase place {} of upgrade {} on course level {} is below 1; not bought", place,
                    i, course_);
            continue;
        }
        lastPlace_ = std::max(lastPlace_, place);
        if (i < count)
            purchases.push_back({place, i});
    }
    // Place 2 on entry 0 and place 1 on entry 3 give the order 3, 0. Equal places stay in
    // catalogue order.
    std::stable_sort(purchases.begin(), purchases.end(),
                     [](const Purchase& a, const Purchase& b) { return a.place < b.place; });
    std::vector<size_t> order;
    order.reserve(purchases.size());
    for (const Purchase& p : purchases)
        order.push_back(p.index);
    return order;
}

void UpgradeStore::SaveBought(size_t index) {
    // Negative means the store has not been read yet. The call is made for lastPlace_ and its list
    // is dropped; without it the first place would be 0, which reading refuses.
    if (lastPlace_ < 0)
        BoughtInOrder(index + 1);
    ++lastPlace_;
    settings_.SetIntDeferred(BoughtKey(course_, index).View(), lastPlace_);
}

}  // namespace KestroGames

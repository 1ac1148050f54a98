/*
 * Maps groups and machines to integer settings and back. Save and Restore build their keys through
 * the same helpers, so both sides agree on the names. Keys use positions, not kinds: reordering
 * the groups of a course hands saved progress to different machines.
 */
#include "game/Economy/ProductionStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"

namespace KestroGames {

namespace {

// Fixed buffer so a save inside a frame allocates nothing for the key.
struct Key {
    // One extra zeroed character stays behind the longest key as its terminator.
    std::array<char, ty::SettingsStore::kDeferredKeyLength + 1> text{};
    size_t length = 0;
    // The view points into this key, so the key must outlive it.
    std::string_view View() const { return {text.data(), length}; }
};

template <class... A>
Key MakeKey(fmt::format_string<A...> format, A&&... args) {
    Key key;
    const auto result =
        fmt::format_to_n(key.text.data(), key.text.size() - 1, format, std::forward<A>(args)...);
    // A text that was cut reports its uncut length, so the length is held to what was written.
    key.length = std::min(static_cast<size_t>(result.size), key.text.size() - 1);
    return key;
}

Key GroupKey(int course, size_t group) {
    return MakeKey("production_v1_{}_{}_unlocked", course, group);
}
// Course 2, group 0, machine 3 gives "production_v1_2_0_3_level".
Key LevelKey(int course, size_t group, size_t machine) {
    return MakeKey("production_v1_{}_{}_{}_level", course, group, machine);
}
Key OnKey(int course, size_t group, size_t machine) {
    return MakeKey("production_v1_{}_{}_{}_on", course, group, machine);
}

}  // namespace

void ProductionStore::Save(const Unlockable& group, size_t groupIndex) {
    settings_.SetIntDeferred(GroupKey(course_, groupIndex).View(), group.isUnlocked ? 1 : 0);
    for (size_t m = 0; m < group.production.size(); ++m) {
        const Production& machine = group.production[m];
        settings_.SetIntDeferred(LevelKey(course_, groupIndex, m).View(), machine.level);
        settings_.SetIntDeferred(OnKey(course_, groupIndex, m).View(), machine.isUnlocked ? 1 : 0);
    }
}

void ProductionStore::SaveAll(const ProductionManager& manager) {
    for (size_t g = 0; g < manager.unlockables.size(); ++g)
        Save(manager.unlockables[g], g);
}

void ProductionStore::Restore(ProductionManager& manager) {
    for (size_t g = 0; g < manager.unlockables.size(); ++g) {
        Unlockable& group = manager.unlockables[g];
        const Key groupKey = GroupKey(course_, g);
        // Has tells a stored 0 from nothing stored; without it, a group configured as unlocked
        // could be locked by a missing key.
        if (settings_.Has(groupKey.View()))
            group.isUnlocked = settings_.GetInt(groupKey.View()) != 0;
        for (size_t m = 0; m < group.production.size(); ++m) {
            Production& machine = group.production[m];
            const Key levelKey = LevelKey(course_, g, m);
            if (settings_.Has(levelKey.View())) {
                const int level = settings_.GetInt(levelKey.View(), machine.level);
                // At least 1, so a stored level 1 is accepted even where maxLevel is 0.
                const int last = std::max(group.productionSettings.maxLevel, 1);
                // With a last level of 100, a stored 100 is taken and 101 is refused. The
                // machine's switch is still restored below.
                if (level < 0 || level > last)
                    ty::Log::Warning("stored level {} of machine {} of group {} is outside 0 to {}; kept {}",
                                     level, m, g, last, machine.level);
                else
                    machine.level = level;
            }
            const Key onKey = OnKey(course_, g, m);
            if (settings_.Has(onKey.View()))
                machine.isUnlocked = settings_.GetInt(onKey.View()) != 0;
        }
    }
}

}  // namespace KestroGames

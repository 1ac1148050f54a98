// CloneContext: what Clone knows while it copies a template, so that Refs inside the copy that pointed
// into the template are pointed at the matching copies instead.
//
// Clone first reserves a handle for every object it will create, then copies. A Ref copy-constructed
// while a context is active looks its target up in the map.
#pragma once

#include <cstddef>

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace ty {

class CloneContext {
  public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Map(Handle from, Handle to) { map_[from.Key()] = to; }
    // The next Objects constructed take these handles, in order.
    void SetPendingHandle(Handle h);

    static CloneContext* Active();
    static Handle Remap(Handle h);
    static Handle TakePendingHandle();

  private:
    std::unordered_map<uint64_t, Handle> map_;
    std::vector<Handle> pending_;
    size_t pendingNext_ = 0;
    CloneContext* previous_;
};

}  // namespace ty

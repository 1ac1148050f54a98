/*
 * Hands out and takes back the slots behind object handles. Constructing an Object binds it to a
 * handle reserved by a clone, if one is pending, or else to a fresh slot; destroying it releases
 * the slot under a new generation. Freed slots are reused, the last freed first.
 */
#include "engine/core/Object.h"

#include <cassert>

#include "engine/core/CloneContext.h"

namespace ty {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);  // index 0 is never used
    return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

Handle HandleTable::Reserve() {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
        // Growth may move the slots, so the view that Lookup reads must follow at once.
        view_ = slots.data();
        viewSize_ = slots.size();
        // Every slot can come back to the free list at once: freeing an object never has to grow it.
        if (freeList.capacity() < slots.capacity())
            freeList.reserve(slots.capacity());
    }
    Slot& slot = slots[index];
    slot.used = true;
    // Until Bind fills this in, Lookup returns null for the reserved handle.
    slot.object = nullptr;
    return Handle{index, slot.generation};
}

Handle HandleTable::Acquire(Object* object) {
    Handle h = Reserve();
    Slots()[h.index].object = object;
    return h;
}

void HandleTable::Bind(Handle handle, Object* object) {
    Slot& slot = Slots()[handle.index];
    assert(slot.used && slot.generation == handle.generation);
    slot.object = object;
}

void HandleTable::Release(Handle handle) {
    if (!handle)
        return;
    auto& slots = Slots();
    if (handle.index >= slots.size())
        return;
    Slot& slot = slots[handle.index];
    // A second release of the same handle stops here and cannot free the slot's next owner.
    if (!slot.used || slot.generation != handle.generation)
        return;
    slot.used = false;
    slot.object = nullptr;
    // After {5, 1} is freed, slot 5 holds generation 2 and the old handle no longer matches. A
    // wrap to 0 is skipped because 0 means no object.
    if (++slot.generation == 0)
        slot.generation = 1;
    FreeList().push_back(handle.index);
}

// Leaves out the unused slot 0: 10 slots with 3 free give 6. Reserved slots count as live.
size_t HandleTable::LiveCount() {
    return Slots().size() - 1 - FreeList().size();
}

Object::Object() {
    Handle reserved = CloneContext::TakePendingHandle();
    if (reserved) {
        handle_ = reserved;
        HandleTable::Bind(handle_, this);
    } else {
        handle_ = HandleTable::Acquire(this);
    }
}

// Takes nothing from the source; the default constructor picks the handle.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    HandleTable::Release(handle_);
}

}  // namespace ty

// Object: the base of everything a Ref<T> can point at (scene objects, transforms, components).
//
// Every object owns a slot in a process-wide handle table. A slot carries a generation that changes when
// the object is freed, so a stale handle is caught instead of touching freed memory. Objects are freed at
// the end of the frame in which they were destroyed, which is when Refs to them start reading as empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ty {

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object

    explicit operator bool() const { return generation != 0; }
    bool operator==(const Handle&) const = default;
    uint64_t Key() const { return (uint64_t(generation) << 32) | index; }
};

class Object;

class HandleTable {
  public:
    static Handle Acquire(Object* object);
    // Takes a slot now and binds its object later (used by Clone to know every copy's handle up front).
    static Handle Reserve();
    static void Bind(Handle handle, Object* object);
    static void Release(Handle handle);
    // Inline: every Ref read comes through here, many times a frame.
    static Object* Lookup(Handle handle) {
        if (handle.index >= viewSize_)
            return nullptr;
        const Slot& slot = view_[handle.index];
        // A slot's generation is never 0, so an empty handle matches nothing.
        return (slot.used && slot.generation == handle.generation) ? slot.object : nullptr;
    }
    static size_t LiveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
        bool used = false;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
    // The slots as Lookup reads them, renewed whenever the table grows (constant-initialised, so a lookup
    // before the first object exists finds nothing).
    static inline const Slot* view_ = nullptr;
    static inline size_t viewSize_ = 0;
};

class Object {
  public:
    virtual ~Object();
    Handle GetHandle() const { return handle_; }

  protected:
    Object();
    // A copy is a new object with a handle of its own (or the one Clone reserved for it).
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }

  private:
    Handle handle_;
};

}  // namespace ty

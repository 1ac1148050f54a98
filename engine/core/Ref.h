// Ref<T>: a weak reference to a scene object, transform or component.
//
// It reads as empty once its target has been freed (the end of the frame of its Destroy), so
// `if (selected)` means "the thing still exists". Copying or assigning a Ref while Clone copies a template
// (from a Ref of the same kind or of a derived kind) points it at the copy of its target when the target
// lies inside the template. Dereferencing an empty Ref
// with -> or * is a caller's mistake and reported as one; test it first (or use Get()).
#pragma once

#include <type_traits>

#include "engine/core/CloneContext.h"
#include "engine/core/Object.h"

namespace ty {

// Logs (and in debug builds asserts) that an empty Ref was dereferenced.
void ReportEmptyRefUse();

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
    Ref(const Ref& other) : handle_(CloneContext::Remap(other.handle_)) {}
    // From a Ref to a derived kind: the same object, so the same handle, re-pointed inside a clone as a
    // plain copy is (going through the pointer would keep the template's object).
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(CloneContext::Remap(other.GetHandle())) {}
    // Assignment re-points like copy construction: copy constructors that assign their Refs clone right.
    Ref& operator=(const Ref& other) {
        handle_ = CloneContext::Remap(other.handle_);
        return *this;
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& other) {
        handle_ = CloneContext::Remap(other.GetHandle());
        return *this;
    }
    Ref& operator=(T* target) {
        handle_ = Ref(target).handle_;
        return *this;
    }

    T* Get() const {
        Object* o = HandleTable::Lookup(handle_);
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    // Reaching through an empty Ref is the caller's mistake: asserted in debug builds, logged in release.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    Handle GetHandle() const { return handle_; }

  private:
    T* Checked() const {
        T* target = Get();
        if (!target)
            ReportEmptyRefUse();
        return target;
    }
    Handle handle_;
};

}  // namespace ty

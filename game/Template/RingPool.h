// RingPool: copies of one template handed out oldest first and reused in turn. Taking an element moves
// it to the back, so a pool of n copies hands the same copy out again only after n further takes — even
// when it is still busy, in which case the caller simply takes it over.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

template <typename T>
class RingPool {
  public:
    void Reserve(size_t n) { items_.reserve(n); }
    void Add(T* item) { items_.push_back(ty::Ref<T>(item)); }
    size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }

    // The front element without taking it (null when the pool is empty or the copy is gone).
    T* Front() const { return items_.empty() ? nullptr : items_[front_].Get(); }
    // Takes the front element and puts it back at the end of the line.
    T* Take() {
        if (items_.empty())
            return nullptr;
        T* item = items_[front_].Get();
        front_ = (front_ + 1) % items_.size();
        return item;
    }
    // Element i counted from the front.
    T* At(size_t i) const { return items_[(front_ + i) % items_.size()].Get(); }

  private:
    std::vector<ty::Ref<T>> items_;
    size_t front_ = 0;
};

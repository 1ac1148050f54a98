// Event<Args...>: a multicast event. Handlers run in subscription order inside Raise; removing a handler
// (even the running one) during a raise is safe; a raise with no handlers does nothing.
//
// A component subscribes with itself as the owner in OnEnabled and calls Remove(this) in OnDisabled.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace ty {

using SubscriptionId = uint64_t;

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    SubscriptionId Add(const void* owner, Handler handler) {
        SubscriptionId id = ++nextId_;
        // While raising, the running handlers must not move: newcomers wait beside the list.
        (raising_ > 0 ? added_ : entries_).push_back(Entry{id, owner, std::move(handler)});
        return id;
    }
    void Remove(SubscriptionId id) {
        for (auto* list : {&entries_, &added_}) {
            for (auto& e : *list) {
                if (e.id == id)
                    Drop(e);
            }
        }
        Compact();
    }
    // Removes every handler that `owner` added.
    void Remove(const void* owner) {
        if (!owner)
            return;
        for (auto* list : {&entries_, &added_}) {
            for (auto& e : *list) {
                if (e.owner == owner)
                    Drop(e);
            }
        }
        Compact();
    }
    void Clear() {
        for (auto* list : {&entries_, &added_}) {
            for (auto& e : *list)
                Drop(e);
        }
        Compact();
    }

    void Raise(Args... args) {
        if (entries_.empty())
            return;
        ++raising_;
        // Handlers added during the raise wait for the next one.
        for (Entry& e : entries_) {
            if (e.id != 0 && e.handler)
                e.handler(args...);
        }
        --raising_;
        Compact();
    }

    bool HasHandlers() const {
        for (auto* list : {&entries_, &added_}) {
            for (const auto& e : *list) {
                if (e.id != 0)
                    return true;
            }
        }
        return false;
    }
    size_t HandlerCount() const {
        size_t n = 0;
        for (auto* list : {&entries_, &added_}) {
            for (const auto& e : *list)
                n += e.id != 0;
        }
        return n;
    }

  private:
    struct Entry {
        SubscriptionId id;
        const void* owner;
        Handler handler;
    };
    void Drop(Entry& e) {
        e.id = 0;
        e.owner = nullptr;
        dirty_ = true;
    }
    void Compact() {
        if (raising_ > 0)
            return;
        if (dirty_) {
            std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
            std::erase_if(added_, [](const Entry& e) { return e.id == 0; });
            dirty_ = false;
        }
        if (!added_.empty()) {
            for (auto& e : added_)
                entries_.push_back(std::move(e));
            added_.clear();
        }
    }

    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    SubscriptionId nextId_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace ty

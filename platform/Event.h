// A list of parameterless callbacks raised synchronously, in order of subscription.
// Subscribers are keyed so that they can remove themselves (a std::function cannot be compared).
#pragma once

#include <functional>
#include <vector>

namespace Platform {

class Event {
public:
    using Callback = std::function<void()>;

    void Add(const void* subscriber, Callback callback) { entries_.push_back({subscriber, std::move(callback)}); }
    // Removes the first callback of that subscriber, as removing one delegate would.
    void Remove(const void* subscriber);
    bool Contains(const void* subscriber) const;
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    // Raises over a snapshot: a callback may subscribe or unsubscribe while the event runs.
    void Invoke() const;

private:
    struct Entry {
        const void* subscriber;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

inline void Event::Remove(const void* subscriber) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->subscriber == subscriber) {
            entries_.erase(it);
            return;
        }
    }
}

inline bool Event::Contains(const void* subscriber) const {
    for (const auto& e : entries_)
        if (e.subscriber == subscriber) return true;
    return false;
}

inline void Event::Invoke() const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot) e.callback();
}

}  // namespace Platform

#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A class-wide event without arguments that the puzzle controls raise when they act and the
/// tutorial hints listen to. A subscription is the pair (listener, operation name): removing
/// that pair takes out exactly one subscription of it, the latest.
class TutorialWorkEvent final {
public:
    /// Adds `fn` under the pair (owner, op).
    void subscribe(const void* owner, std::string op, std::function<void()> fn) {
        listeners_.push_back({owner, std::move(op), std::move(fn)});
    }
    /// Removes the latest subscription of the pair; nothing when there is none.
    void unsubscribe(const void* owner, std::string_view op) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
            if (it->owner == owner && it->op == op) {
                listeners_.erase(std::next(it).base());
                return;
            }
    }
    bool hasSubscribers() const { return !listeners_.empty(); }
    std::size_t subscriberCount() const { return listeners_.size(); }
    /// Calls every listener subscribed when the raise began, in subscription order; a hint that
    /// hides (and so unsubscribes) while the event runs does not disturb the others.
    void raise() const {
        auto snapshot = listeners_;
        for (auto& l : snapshot)
            if (l.fn) l.fn();
    }
    /// Forgets every listener (a test's clean slate).
    void clear() { listeners_.clear(); }

private:
    struct Listener {
        const void* owner;
        std::string op;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
};

#pragma once
#include <cstddef>
#include <functional>

namespace sluice {

/// Where the phone services hand their completions and events to the game: any thread may post,
/// and the services module runs what was posted once a frame, at the start of the frame, on the
/// main thread. So no service ever calls game code from inside a call or a timer of its own.
/// The queue is the current engine context's: what is still waiting when the context closes is
/// dropped with it. Another thread posts into the context that is current on the main thread,
/// so its queue must be made there first (the services module does, when it starts), and
/// contexts are opened and closed only while no service thread posts.
class MainThreadQueue final {
public:
    /// Thread-safe. Runs at the next drain.
    static void post(std::function<void()> step);
    /// Runs, in posting order, what was posted before the drain began; steps posted while it
    /// runs wait for the next drain. Main thread only. Returns how many ran.
    static std::size_t drain();
    /// Steps waiting for the next drain.
    static std::size_t pending();
    /// Drops every waiting step (the services module, when its game goes away).
    static void clear();
};

}  // namespace sluice

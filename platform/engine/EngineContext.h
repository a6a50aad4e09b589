#pragma once
#include <cstddef>
#include <vector>

namespace sluice {

/// The engine's state for one run: the clocks, the pointer, the random source, the device's
/// network switch and web opener, the fixed date, the resource folder and template hooks, the
/// log's lines and sinks, the collision layers, analytics, the store behind Prefs::instance(),
/// the project file and the loaded templates. The static calls (Time::deltaTime(), Log::write,
/// Prefs::instance() ...) read the current context.
///
/// Opening one (constructing it) makes it current; closing it (destroying it) drops all of its
/// state at once and makes current again the one that was current before, untouched by the
/// run. Contexts know nothing of each other, so two runs one after the other share nothing.
/// While none is open, the calls use the process's own context, which lives as long as the
/// process. Each part's state is made the first time the part is used in the context.
/// Game thread only.
class EngineContext final {
public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    /// The innermost open context, or the process's own when none is open.
    static EngineContext& current() { return current_ ? *current_ : processOwn(); }
    /// Whether a context is open (the process's own does not count).
    static bool anyOpen() { return current_ != nullptr; }

    /// This context's state of type `T`, made (value-initialised) on first use. `T` is private
    /// to the part that keeps it; its destructor must not reach other parts' state.
    template <class T>
    T& state() {
        const std::size_t id = slotOf<T>();
        if (id < slots_.size() && slots_[id].object) return *static_cast<T*>(slots_[id].object);
        T* made = new T();
        keep(id, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }

private:
    struct ProcessOwn {};
    explicit EngineContext(ProcessOwn);
    static EngineContext& processOwn();
    // Read on every static call of the game (Time::deltaTime() ...), so kept at hand.
    static inline EngineContext* current_ = nullptr;

    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    template <class T>
    static std::size_t slotOf() {
        static const std::size_t id = newSlot();
        return id;
    }
    static std::size_t newSlot();
    void keep(std::size_t id, void* object, void (*destroy)(void*));

    std::vector<Slot> slots_;        // by slot number
    std::vector<std::size_t> made_;  // slot numbers in the order made; dropped in reverse
    bool open_ = true;
};

}  // namespace sluice

#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace sluice {

/// What a suspended routine waits for. The routine pass of each frame asks `ready()`.
struct RoutineWait {
    enum class Kind { None, Scaled, Unscaled, NextFrame, Until };
    Kind kind = Kind::None;
    double until = 0;              // Scaled / Unscaled: clock value to reach
    long frame = 0;                // NextFrame: the frame it was asked in
    std::function<bool()> done;    // Until
};

/// A routine: a C++20 coroutine owned by a component, resumed by the engine once its wait is
/// over. Move-only. An exception escaping the body is kept (see `error()`) and logged.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    std::exception_ptr error() const { return h_ ? h_.promise().error : nullptr; }
    RoutineWait& wait() { return h_.promise().wait; }
    void resume() { h_.resume(); }
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }

private:
    Handle h_;
};

/// Suspends a routine for `seconds` of scaled time (paused at time scale 0).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends a routine for `seconds` of unscaled time (runs on while the game is paused).
struct WaitUnscaled {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends a routine until the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends a routine until `done()` is true, checked once a frame (tweens use it).
struct WaitUntil {
    std::function<bool()> done;
    bool await_ready() const { return done(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Identifies a started routine so its owner can stop it. Empty once the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<bool> running) : running_(std::move(running)) {}
    bool running() const { return running_ && *running_; }
    const std::shared_ptr<bool>& token() const { return running_; }

private:
    std::shared_ptr<bool> running_;
};

}  // namespace sluice

#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

namespace sluice {

class SceneObject;

/// How a looping tween starts its next round: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// One running value change: a property from its value at the start (after the delay) to a
/// goal over a duration, shaped by an ease (OutQuad unless set). Made by the Tweens:: factories
/// and run by the TweenManager in the frame's late step.
///
/// A Tween is a handle to shared state: copies name the same tween, and a handle stays safe to
/// use after the tween ended or its target went.
class Tween final {
public:
    /// Up to four numbers: what the tween reads, blends and writes.
    struct Value {
        float v[4] = {0, 0, 0, 0};
        int n = 1;
    };
    using Getter = std::function<Value()>;
    using Setter = std::function<void(const Value&)>;

    /// An empty handle; every call on it does nothing.
    Tween() = default;
    /// A tween not yet handed to a manager (the factories do that).
    Tween(TweenTarget target, Getter get, Setter set, Value to, float duration);

    Tween& setEase(EaseFn ease);
    /// By name ("OutBack"); an unknown name is logged and the ease stays as it was.
    Tween& setEase(std::string_view name);
    /// Seconds before the tween starts moving (on the tween's own clock).
    Tween& setDelay(float seconds);
    /// `count` rounds in all (1 = play once), or -1 for endless.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    /// Called once, after the final value is set. Endless tweens never complete by themselves.
    Tween& onComplete(std::function<void()> fn);
    /// Unscaled tweens run on while the game is paused at time scale 0.
    Tween& setUnscaled(bool unscaled = true);
    /// Starts from `from` instead of the property's value at the start.
    Tween& setFrom(float from);
    Tween& setFrom(Vec2 from);
    /// Makes the start value adjust the goal (the rotation's shortest way).
    Tween& adjustAtStart(std::function<void(Value& from, Value& to)> adjust);

    /// Stops the tween; with `complete`, first sets its final value and calls its completion.
    void kill(bool complete = false);
    /// Not yet completed, killed or stopped by its target's end.
    bool isPlaying() const;
    /// Loops for ever (setLoops(-1)).
    bool endless() const;
    /// Reached its end by itself (or by kill with completion).
    bool completed() const;
    bool valid() const { return static_cast<bool>(s_); }
    /// The object the tween belongs to; nullptr when gone.
    SceneObject* target() const;
    float duration() const;
    /// The tween's share of its current round, 0 to 1 (0 during the delay).
    float progress() const;

    /// `co_await tween.wait()` in a routine: resumes in the first routine pass after the tween
    /// stopped playing (completed, killed or its target gone).
    WaitUntil wait() const;

private:
    friend class TweenManager;
    struct State;
    // Moves the tween on; false once it no longer plays.
    bool advance(float scaledDt, float unscaledDt);

    std::shared_ptr<State> s_;
};

}  // namespace sluice

/*
 * Runs one value change as a small state machine whose State is shared by all copies of the
 * handle. advance spends frame time on the delay first, lets begin fix the two ends, then blends
 * through apply until the last round closes in finish. The start value is read only when the delay
 * is over, so the tween leaves from wherever the property is by then. Once the phase is Completed
 * or Killed, advance and kill return without touching the target.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace sluice {
namespace {
// Frame times add up in float: 4 x 0.1 s must end a 0.4 s tween.
constexpr float kEps = 1e-5f;
}  // namespace

struct Tween::State {
    enum class Phase { Playing, Completed, Killed };

    TweenTarget target;
    Getter get;
    Setter set;
    Value from, to;
    bool hasFrom = false;
    bool started = false;
    std::function<void(Value&, Value&)> adjust;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // into the current round, after the delay
    float waited = 0;   // of the delay
    EaseFn ease = Ease::outQuad;
    int loops = 1;
    int round = 0;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> complete;
    Phase phase = Phase::Playing;

    // Rounds count from 0, so a Yoyo runs forward in even rounds and back in odd ones.
    bool forwardIn(int r) const { return loopType == LoopType::Restart || r % 2 == 0; }

    void begin() {
        if (!hasFrom) from = get();
        from.n = to.n;
        // The hook may rewrite both ends, so it runs before the first blend; later rounds reuse
        // the same ends.
        if (adjust) adjust(from, to);
        started = true;
    }

    void apply(float share, bool forward) {
        // A backward round retraces the curve instead of easing afresh: at share 0.25 outQuad gets
        // 0.75 and gives 0.9375. k may leave 0 to 1 with Back or Elastic curves.
        float k = ease(forward ? share : 1 - share);
        Value out = to;
        for (int i = 0; i < to.n; ++i) out.v[i] = from.v[i] + (to.v[i] - from.v[i]) * k;
        set(out);
    }

    // Sets the final value and calls the completion.
    void finish() {
        // A Yoyo of 2 loops has last = 1 and so ends on its start value. An endless tween, which
        // gets here by kill or a zero duration, counts as round 0 and ends on the goal.
        int last = loops < 0 ? 0 : loops - 1;
        set(forwardIn(last) ? to : from);
        // Set before the completion runs, so a kill from inside it returns at once and completed()
        // is already true there.
        phase = Phase::Completed;
        // Copied: the completion may drop the last handle to this state.
        if (auto fn = complete) fn();
    }
};

Tween::Tween(TweenTarget target, Getter get, Setter set, Value to, float duration) : s_(std::make_shared<State>()) {
    s_->target = std::move(target);
    s_->get = std::move(get);
    s_->set = std::move(set);
    s_->to = to;
    s_->from.n = to.n;
    s_->duration = std::max(0.0f, duration);
}

Tween& Tween::setEase(EaseFn ease) {
    if (s_ && ease) s_->ease = ease;
    return *this;
}

Tween& Tween::setEase(std::string_view name) {
    if (!s_) return *this;
    if (EaseFn fn = Ease::byName(name)) s_->ease = fn;
    else Log::write("Tween: no ease called " + std::string(name));
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    if (s_) s_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (s_) {
        // Zero becomes one round and any negative count becomes endless.
        s_->loops = count < 0 ? -1 : std::max(1, count);
        s_->loopType = type;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (s_) s_->complete = std::move(fn);
    return *this;
}

Tween& Tween::setUnscaled(bool unscaled) {
    if (s_) s_->unscaled = unscaled;
    return *this;
}

Tween& Tween::setFrom(float from) {
    if (s_) {
        // Fills the first number only. With hasFrom set the getter is not called, so the other
        // numbers keep what they held, 0 at first.
        s_->from.v[0] = from;
        s_->hasFrom = true;
    }
    return *this;
}

Tween& Tween::setFrom(Vec2 from) {
    if (s_) {
        s_->from.v[0] = from.x;
        s_->from.v[1] = from.y;
        s_->hasFrom = true;
    }
    return *this;
}

Tween& Tween::adjustAtStart(std::function<void(Value&, Value&)> adjust) {
    if (s_) s_->adjust = std::move(adjust);
    return *this;
}

void Tween::kill(bool complete) {
    if (!s_ || s_->phase != State::Phase::Playing) return;
    // With the target gone there is nothing to write to, so the tween is just marked Killed and
    // its completion is not called.
    if (complete && s_->target.alive()) {
        // A tween killed during its delay has no start value yet, and finish may need it or the
        // adjusted goal.
        if (!s_->started) s_->begin();
        s_->finish();
        return;
    }
    s_->phase = State::Phase::Killed;
}

bool Tween::endless() const { return s_ && s_->loops < 0; }

bool Tween::isPlaying() const { return s_ && s_->phase == State::Phase::Playing && s_->target.alive(); }

bool Tween::completed() const { return s_ && s_->phase == State::Phase::Completed; }

SceneObject* Tween::target() const { return s_ && s_->target.alive() ? s_->target.object.get() : nullptr; }

float Tween::duration() const { return s_ ? s_->duration : 0; }

float Tween::progress() const {
    if (!s_) return 0;
    if (s_->phase == State::Phase::Completed) return 1;
    return s_->duration > 0 ? std::min(1.0f, s_->elapsed / s_->duration) : 0;
}

WaitUntil Tween::wait() const {
    // The lambda shares the state, so the wait outlives this handle. It checks the target too,
    // because the phase stays Playing until the next advance notices the loss.
    return WaitUntil{[s = s_] { return !s || s->phase != State::Phase::Playing || !s->target.alive(); }};
}

bool Tween::advance(float scaledDt, float unscaledDt) {
    if (!s_) return false;
    State& s = *s_;
    if (s.phase != State::Phase::Playing) return false;
    if (!s.target.alive()) {
        s.phase = State::Phase::Killed;
        return false;
    }
    float dt = s.unscaled ? unscaledDt : scaledDt;
    if (s.waited < s.delay) {
        s.waited += dt;
        if (s.waited + kEps < s.delay) return true;
        // Time beyond the delay moves the tween in the same frame: with a 0.5 s delay, 0.45 s
        // waited and a 0.1 s frame, 0.05 s is passed on.
        dt = std::max(0.0f, s.waited - s.delay);
        s.waited = s.delay;
    }
    if (!s.started) s.begin();

    // Ends here whatever the loop count, which also keeps the divisions below from dividing by
    // zero.
    if (s.duration <= 0) {
        s.finish();
        return false;
    }
    s.elapsed += dt;
    if (s.elapsed + kEps >= s.duration) {
        // One long frame can cross several rounds: 1.0 s into a 0.4 s round makes 2 rounds and
        // leaves 0.2 s.
        auto rounds = static_cast<long>(std::floor((s.elapsed + kEps) / s.duration));
        if (s.loops >= 0 && s.round + rounds >= s.loops) {
            s.round = s.loops - 1;
            s.elapsed = s.duration;
            s.finish();
            return false;
        }
        // Endless tweens keep only the parity of their round count, so it never overflows.
        s.round = s.loops < 0 ? static_cast<int>((s.round + rounds) % 2) : s.round + static_cast<int>(rounds);
        // kEps can count a round a hair early, which would leave a tiny negative time without the
        // max.
        s.elapsed = std::max(0.0f, s.elapsed - static_cast<float>(rounds) * s.duration);
    }
    s.apply(s.elapsed / s.duration, s.forwardIn(s.round));
    return true;
}

}  // namespace sluice

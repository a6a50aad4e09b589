/*
 * Keeps one set of clock values per engine context and advances it once a frame. beginFrame clamps
 * the real frame length, scales it, adds it to the totals and pays it out in whole fixed steps;
 * the remainder carries over to the next frame and sets the drawing alpha.
 */
#include "platform/engine/Time.h"

#include <algorithm>

#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {
struct Clock {
    double time = 0, unscaledTime = 0;
    float delta = 0, unscaledDelta = 0;
    float scale = 1;
    long frames = 0;
    double accumulator = 0;
    float alpha = 0;
    float maxDelta = 0.1f;
    int targetFps = 60;
};
Clock& clock() { return EngineContext::current().state<Clock>(); }
}  // namespace

float Time::time() { return static_cast<float>(clock().time); }
float Time::deltaTime() { return clock().delta; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::unscaledDeltaTime() { return clock().unscaledDelta; }
float Time::timeScale() { return clock().scale; }
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
long Time::frameCount() { return clock().frames; }
float Time::fixedAlpha() { return clock().alpha; }
void Time::setFixedAlpha(float a) { clock().alpha = a; }
float Time::maximumDeltaTime() { return clock().maxDelta; }
// Not below one fixed step, so at scale 1 a single frame can always cover a step.
void Time::setMaximumDeltaTime(float seconds) { clock().maxDelta = std::max(kFixedStep, seconds); }
int Time::targetFrameRate() { return clock().targetFps; }
void Time::setTargetFrameRate(int fps) { clock().targetFps = fps; }

void Time::reset() { clock() = Clock{}; }

int Time::beginFrame(float realSeconds) {
    auto& c = clock();
    float unscaled = std::clamp(realSeconds, 0.0f, c.maxDelta);
    c.unscaledDelta = unscaled;
    c.unscaledTime += unscaled;
    c.delta = unscaled * c.scale;
    c.time += c.delta;
    c.frames++;
    c.accumulator += c.delta;
    int steps = 0;
    // A small tolerance keeps a 1/60 s frame from drifting a step late through rounding.
    while (c.accumulator + 1e-7 >= kFixedStep) {
        // At scale 1, a 0.05 s frame from an empty accumulator gives two steps and leaves 0.01, an
        // alpha of 0.5.
        c.accumulator -= kFixedStep;
        steps++;
    }
    // The tolerance can take a step slightly early and leave a tiny negative rest.
    if (c.accumulator < 0) c.accumulator = 0;
    c.alpha = static_cast<float>(c.accumulator / kFixedStep);
    return steps;
}

}  // namespace sluice

#pragma once

namespace sluice {

/// The game's clocks. One set per engine context; the Application advances them once a frame.
/// Scaled time stops at time scale 0; unscaled time always runs.
class Time final {
public:
    static constexpr float kFixedStep = 0.02f;

    /// Scaled seconds since the start of the run.
    static float time();
    /// Scaled duration of this frame.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    /// During a fixed step, `kFixedStep` (scaled); the physics step length.
    static float fixedDeltaTime() { return kFixedStep; }
    static float timeScale();
    /// 0 stops physics, scaled waits, timed calls and scaled tweens.
    static void setTimeScale(float scale);
    /// Frames run since the start.
    static long frameCount();
    /// How far (0 to 1) the clock is between the last fixed step and the next one; drawing uses it
    /// to place moving bodies between physics steps.
    static float fixedAlpha();
    /// The longest a single frame may count for, so that a frame after a long pause (the phone
    /// locked) does not become one huge step.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // Engine side.
    static void reset();
    /// Starts a frame that lasted `realSeconds` of wall time; returns the number of fixed steps due.
    static int beginFrame(float realSeconds);
    static void setFixedAlpha(float a);
};

}  // namespace sluice

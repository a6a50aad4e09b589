#pragma once
#include <cstddef>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/tween/Tween.h"

namespace sluice {

class SceneObject;

/// Runs every tween, once a frame in the late step, on the scaled or unscaled frame time.
/// Add one to the Application; the Tweens:: factories hand their tweens to it.
class TweenManager final : public EngineModule {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager of the running Application, or nullptr.
    static TweenManager* current();

    /// Starts running `tween` (from this frame's late step on).
    void add(const Tween& tween);
    /// Advances every tween by this frame's time.
    void lateUpdate() override;
    /// Advances every tween that existed before the call; tweens made by completions wait for
    /// the next pass.
    void advance(float scaledDt, float unscaledDt);

    /// Stops every tween whose property belongs to `object`; returns how many.
    int kill(const SceneObject& object, bool complete = false);
    void killAll();
    bool isTweening(const SceneObject& object) const;
    /// Tweens still playing.
    std::size_t count() const;
    /// Tweens still playing that will end by themselves (not endless).
    std::size_t endingCount() const;

private:
    std::vector<Tween> tweens_;
};

}  // namespace sluice

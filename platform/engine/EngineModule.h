#pragma once

namespace sluice {

class Scene;

/// A subsystem that the frame loop calls at its place in the frame (physics, tweens, drawing).
/// Modules are called in the order they were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Frame step 1, after the pointer state is updated.
    virtual void beginFrame() {}
    /// Frame step 2, once per fixed step, after every component's physics step.
    virtual void fixedStep(float dt) {}
    /// Frame step 5 (tweens).
    virtual void lateUpdate() {}
    /// Frame step 6.
    virtual void render() {}
    /// Frame step 7, after destroyed objects went and a requested scene load happened.
    virtual void endFrame() {}
    /// The app went to the background (true) or came back, before the components hear of it.
    virtual void appPaused(bool paused) {}
};

}  // namespace sluice

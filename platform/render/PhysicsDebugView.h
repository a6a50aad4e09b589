#pragma once
#include <vector>

#include "platform/engine/Math.h"

namespace sluice {

class Painter;
class SceneManager;
class SceneObject;
struct WorldView;

/// Collider outlines over the world (`--debug-physics`): moving bodies green, resting ones dark
/// green, fixed ones blue, triggers yellow; each circle shows its turn with a spoke.
class PhysicsDebugView final {
public:
    explicit PhysicsDebugView(Painter& painter) : painter_(painter) {}
    void draw(const SceneManager& scenes, const WorldView& view);

private:
    void visit(const SceneObject& o, const WorldView& view);
    Painter& painter_;
    std::vector<Vec2> points_;
};

}  // namespace sluice

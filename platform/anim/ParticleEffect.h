#pragma once
#include <functional>
#include <vector>

#include "platform/anim/Particle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// A small particle effect of one of four kinds:
///  - Confetti: `count` pieces burst upwards, then fall fluttering (again every `duration` s
///    when looping);
///  - Sparkle: stars twinkle around the object, `rate` a second, while playing;
///  - Flame: flickering flames rise, `rate` a second, while playing;
///  - CoinBurst: `count` coins burst out, then fly in a curve to the `target` object's place
///    and vanish there (each arrival calls the arrival callback); without a target they drop.
/// Continuous kinds emit for `duration` s (0: until stopped; looping: on and on). Particles move
/// on scaled time in the late step (AnimationSystem) and use the game's Random, so runs repeat.
/// Activating the object restarts a `playOnAwake` effect; deactivating clears it.
class ParticleEffect final : public Component {
    SLUICE_COMPONENT(ParticleEffect)
public:
    enum class Kind { Confetti, Sparkle, Flame, CoinBurst };
    enum class Space { World, Screen };

    ParticleEffect();
    ~ParticleEffect() override;

    /// Starts (or restarts) the effect from nothing.
    void play();
    /// Ends the emission; the particles out finish their lives unless `clear`.
    void stop(bool clear = false);
    /// From play() until stop(), or until a finished effect's last particle is gone.
    bool isPlaying() const { return playing_; }
    /// The live particles, in world units or screen px according to space().
    const std::vector<Particle>& particles() const { return out_; }
    /// Called once for every coin of a CoinBurst that reaches its target.
    void setOnArrive(std::function<void()> fn) { onArrive_ = std::move(fn); }
    /// Coins arrived since the last play().
    int arrived() const { return arrived_; }

    Kind kind() const { return kind_; }
    void setKind(Kind k) { kind_ = k; }
    Space space() const { return space_; }
    void setSpace(Space s) { space_ = s; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    float duration() const { return duration_; }
    void setDuration(float s) { duration_ = s; }
    /// Particles a second of a continuous kind (0: the kind's own).
    float rate() const { return rate_; }
    void setRate(float r) { rate_ = r; }
    /// Pieces of a burst (0: the kind's own).
    int count() const { return count_; }
    void setCount(int n) { count_ = n; }
    void setColors(std::vector<Color> c) { colors_ = std::move(c); }
    /// Multiplies the particles' size.
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }
    void setTarget(SceneObject* target) { target_.reset(target); }
    SceneObject* target() const { return target_.get(); }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }
    /// The sprite the particles use (the kind's own when none is set).
    SpriteRef sprite() const;

    /// How world positions and virtual screen px map onto each other, for effects that cross
    /// between the two (coins flying from the world to a UI counter). The renderer sets it
    /// from its camera; until then, the default camera (centre 0,0, 100 px a unit).
    static void setScreenMapping(std::function<Vec2(Vec2)> worldToScreen, std::function<Vec2(Vec2)> screenToWorld);
    static Vec2 worldToScreen(Vec2 world);
    static Vec2 screenToWorld(Vec2 screen);

    /// Moves the effect on by `dt` seconds of game time (the AnimationSystem calls it).
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    void stopOp() { stop(false); }

    struct Live {
        Vec2 pos;  // in the effect's space
        Vec2 vel;  // world units a second, y up
        float age = 0, life = 1;
        float size = 0.1f;
        float rot = 0, spin = 0;
        float phase = 0;
        Color color;
        // CoinBurst: 0 bursting out, 1 flying to the target.
        int stage = 0;
        bool dead = false;
        float stageAge = 0, flight = 0.6f;
        Vec2 from, bend;
    };

    Vec2 origin() const;
    Vec2 targetPosition(bool& has) const;
    Vec2 toSpace(Vec2 worldVector) const;
    Color pickColor() const;
    void burst();
    void emitOne();
    void rebuild();
    int burstCount() const;
    float emitRate() const;

    Kind kind_ = Kind::Confetti;
    bool playOnAwake_ = true;
    bool loop_ = false;
    float duration_ = 0;
    float rate_ = 0;
    int count_ = 0;
    std::vector<Color> colors_;
    SpriteRef sprite_;
    Space space_ = Space::World;
    Ref<SceneObject> target_;
    int sortingOrder_ = 0;
    float scale_ = 1;

    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    float sinceBurst_ = 0;
    float toEmit_ = 0;
    int arrived_ = 0;
    std::function<void()> onArrive_;
    std::vector<Live> live_;
    std::vector<Particle> out_;
};

}  // namespace sluice

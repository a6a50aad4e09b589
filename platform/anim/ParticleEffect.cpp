/*
 * Simulates small sprite effects and turns them into a list ready to draw. play() resets the run
 * and fires the first burst for Confetti and CoinBurst; each advance() then emits, moves the
 * particles, drops the dead ones and calls rebuild(), which derives size and colour from age. The
 * simulation lives in live_, and out_ is rewritten from it by play(), stop() and advance().
 * Velocities stay in world units with y up and pass through toSpace() as they are added to a
 * position, so one set of numbers serves both spaces. The world-to-screen mapping is shared by all
 * effects.
 */
#include "platform/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/ui/RectTransform.h"

namespace sluice {
namespace {
constexpr float kPi = 3.14159265358979f;
// Velocities and sizes in screen space use this fixed factor; a mapping set through
// setScreenMapping() affects converted positions alone.
constexpr float kPxPerUnit = 100;

// Either function may be empty: worldToScreen() and screenToWorld() each check their own and fall
// back separately. Set them as a pair so that they stay inverses of each other.
struct Mapping {
    std::function<Vec2(Vec2)> worldToScreen;
    std::function<Vec2(Vec2)> screenToWorld;
};
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
Mapping& mapping() {
    static Mapping m;
    return m;
}

// Per kind: how many, how big (world units), which sprite.
constexpr int kConfettiCount = 40;
constexpr int kCoinCount = 10;
constexpr float kSparkleRate = 5;
constexpr float kFlameRate = 24;
// Seconds between the bursts of a looping Confetti or CoinBurst whose duration is 0 or less.
constexpr float kBurstPeriod = 2.5f;

// pickColor() draws its index with a literal 6, so that number must follow the length of this
// array.
const Color kConfettiColors[] = {Color::rgb(255, 82, 82), Color::rgb(255, 193, 7), Color::rgb(76, 175, 80),
                                 Color::rgb(33, 150, 243), Color::rgb(156, 39, 176), Color::rgb(255, 128, 171)};
}  // namespace

ParticleEffect::ParticleEffect() { AnimationSystem::made(*this); }

ParticleEffect::~ParticleEffect() { AnimationSystem::gone(*this); }

SLUICE_DESCRIBE(ParticleEffect) {
    d.enumField("kind", &ParticleEffect::kind_,
                EnumNames<ParticleEffect::Kind>{{"Confetti", ParticleEffect::Kind::Confetti},
                                                {"Sparkle", ParticleEffect::Kind::Sparkle},
                                                {"Flame", ParticleEffect::Kind::Flame},
                                                {"CoinBurst", ParticleEffect::Kind::CoinBurst}});
    d.field("playOnAwake", &ParticleEffect::playOnAwake_);
    d.field("loop", &ParticleEffect::loop_);
    d.field("duration", &ParticleEffect::duration_);
    d.field("rate", &ParticleEffect::rate_);
    d.field("count", &ParticleEffect::count_);
    d.field("colors", &ParticleEffect::colors_);
    d.field("sprite", &ParticleEffect::sprite_);
    d.enumField("space", &ParticleEffect::space_,
                EnumNames<ParticleEffect::Space>{{"World", ParticleEffect::Space::World},
                                                 {"Screen", ParticleEffect::Space::Screen}});
    d.field("target", &ParticleEffect::target_);
    d.field("sortingOrder", &ParticleEffect::sortingOrder_);
    d.field("scale", &ParticleEffect::scale_);
    d.op("Play", &ParticleEffect::play);
    // Bound to the wrapper without arguments, so this operation lets the particles already out
    // finish their lives.
    d.op("Stop", &ParticleEffect::stopOp);
}

void ParticleEffect::setScreenMapping(std::function<Vec2(Vec2)> w2s, std::function<Vec2(Vec2)> s2w) {
    mapping() = {std::move(w2s), std::move(s2w)};
}

Vec2 ParticleEffect::worldToScreen(Vec2 w) {
    if (mapping().worldToScreen) return mapping().worldToScreen(w);
    // Screen y grows downwards, hence the minus: world (1, 2) becomes (640, 760), and
    // screenToWorld() takes it back.
    return {540 + w.x * kPxPerUnit, 960 - w.y * kPxPerUnit};
}

Vec2 ParticleEffect::screenToWorld(Vec2 s) {
    if (mapping().screenToWorld) return mapping().screenToWorld(s);
    return {(s.x - 540) / kPxPerUnit, (960 - s.y) / kPxPerUnit};
}

SpriteRef ParticleEffect::sprite() const {
    if (!sprite_.empty()) return sprite_;
    switch (kind_) {
        case Kind::Confetti: return {"confetti"};
        case Kind::Sparkle: return {"sparkle"};
        case Kind::Flame: return {"flame"};
        case Kind::CoinBurst: return {"icon_coin"};
    }
    // Reached only if kind_ holds a value outside the four enumerators.
    return {};
}

void ParticleEffect::onEnable() {
    if (playOnAwake_) play();
}

// Clearing matters here: without it the old particles would still be in particles() while the
// object is inactive.
void ParticleEffect::onDisable() { stop(true); }

int ParticleEffect::burstCount() const {
    // Zero and negative counts both mean the kind's own number; emitRate() treats its rate the
    // same way.
    if (count_ > 0) return count_;
    return kind_ == Kind::CoinBurst ? kCoinCount : kConfettiCount;
}

float ParticleEffect::emitRate() const {
    if (rate_ > 0) return rate_;
    return kind_ == Kind::Flame ? kFlameRate : kSparkleRate;
}

void ParticleEffect::play() {
    live_.clear();
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0;
    sinceBurst_ = 0;
    toEmit_ = 0;
    arrived_ = 0;
    // The first burst goes out here, not in advance(), so its pieces are in particles() as soon as
    // play() returns. Continuous kinds start empty and wait for toEmit_ to reach 1.
    if (kind_ == Kind::Confetti || kind_ == Kind::CoinBurst) burst();
    rebuild();
}

void ParticleEffect::stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) live_.clear();
    rebuild();
}

// In screen space an object under a RectTransform gives its screen position directly; one without
// it is taken as a world object and mapped.
Vec2 ParticleEffect::origin() const {
    if (space_ == Space::Screen) {
        if (auto* rt = object().getComponentInParent<RectTransform>()) return rt->screenPosition();
        return worldToScreen(object().position());
    }
    return object().position();
}

// The target may live in the UI or in the world regardless of this effect's space, so all four
// combinations end in the effect's own space. When `has` comes back false the returned position
// means nothing.
Vec2 ParticleEffect::targetPosition(bool& has) const {
    SceneObject* t = target_.get();
    has = t != nullptr;
    if (!t) return {};
    auto* rt = t->getComponentInParent<RectTransform>();
    if (space_ == Space::Screen) return rt ? rt->screenPosition() : worldToScreen(t->position());
    return rt ? screenToWorld(rt->screenPosition()) : t->position();
}

// Converts a direction or offset, not a point: there is no origin shift, and y flips for the
// screen. For example (1, 2) becomes (100, -200) px.
Vec2 ParticleEffect::toSpace(Vec2 v) const {
    return space_ == Space::Screen ? Vec2{v.x * kPxPerUnit, -v.y * kPxPerUnit} : v;
}

Color ParticleEffect::pickColor() const {
    // The size is passed as the upper bound, so this relies on the integer range leaving that
    // bound out.
    if (!colors_.empty()) return colors_[static_cast<std::size_t>(Random::range(0, static_cast<int>(colors_.size())))];
    switch (kind_) {
        case Kind::Confetti: return kConfettiColors[Random::range(0, 6)];
        case Kind::Sparkle: return Color::rgb(255, 250, 210);
        case Kind::Flame: return Color::rgb(255, 230, 90);
        case Kind::CoinBurst: return Color::white();
    }
    return Color::white();
}

// Adds to live_ without clearing it, so a looping effect's bursts can overlap. Reached for
// Confetti and CoinBurst alone, which is why the else branch can assume coins.
void ParticleEffect::burst() {
    Vec2 at = origin();
    for (int i = 0, n = burstCount(); i < n; ++i) {
        Live p;
        p.pos = at;
        p.color = pickColor();
        p.phase = Random::range(0.0f, 2 * kPi);
        if (kind_ == Kind::Confetti) {
            // Up and outwards, within 35 degrees of straight up.
            float a = Random::range(-35.0f, 35.0f) * kPi / 180;
            float speed = Random::range(5.0f, 9.0f);
            // The angle is measured from straight up, so sine gives x and cosine gives y, the
            // reverse of the coins below.
            p.vel = {std::sin(a) * speed, std::cos(a) * speed};
            p.life = Random::range(2.2f, 3.0f);
            p.size = Random::range(0.12f, 0.2f);
            p.rot = Random::range(0.0f, 360.0f);
            p.spin = Random::range(200.0f, 600.0f) * (Random::value() < 0.5f ? -1 : 1);
        } else {
            // Coins fan out all round, a little more upwards, then fly off.
            float a = Random::range(0.0f, 2 * kPi);
            float speed = Random::range(3.0f, 6.0f);
            p.vel = {std::cos(a) * speed, std::sin(a) * speed + 1.5f};
            // For a coin, life ends the burst stage rather than the coin; flight then times the
            // second stage.
            p.life = Random::range(0.3f, 0.45f);  // of the burst
            p.flight = Random::range(0.55f, 0.8f);
            p.size = 0.35f;
            float side = Random::range(-2.0f, 2.0f);
            p.bend = {side, 1.5f};
        }
        live_.push_back(p);
    }
}

void ParticleEffect::emitOne() {
    Vec2 at = origin();
    Live p;
    p.color = pickColor();
    p.phase = Random::range(0.0f, 2 * kPi);
    if (kind_ == Kind::Sparkle) {
        float a = Random::range(0.0f, 2 * kPi);
        // The square root spreads the stars evenly over the disc. A random 0.25 gives radius 0.3,
        // so a quarter of them fall within half the radius, which covers a quarter of the area;
        // without it they would crowd the centre.
        float r = std::sqrt(Random::value()) * 0.6f;
        p.pos = at + toSpace({std::cos(a) * r, std::sin(a) * r});
        p.life = Random::range(0.6f, 1.0f);
        p.size = Random::range(0.18f, 0.32f);
        p.rot = Random::range(0.0f, 90.0f);
        p.spin = 90;
    } else {
        p.pos = at + toSpace({Random::range(-0.12f, 0.12f), 0});
        p.vel = {0, Random::range(1.0f, 1.6f)};
        p.life = Random::range(0.5f, 0.8f);
        p.size = Random::range(0.26f, 0.34f);
        p.rot = Random::range(-10.0f, 10.0f);
    }
    live_.push_back(p);
}

void ParticleEffect::advance(float dt) {
    // With particles out, a step of zero still goes on and rebuilds the list.
    if (dt <= 0 && live_.empty()) return;
    elapsed_ += dt;

    // Emission.
    if (emitting_) {
        bool continuous = kind_ == Kind::Sparkle || kind_ == Kind::Flame;
        if (continuous) {
            // Duration counts only for a run that does not loop; 0 emits until stop(). Particles
            // already out live on after emission ends.
            if (duration_ > 0 && !loop_ && elapsed_ > duration_) {
                emitting_ = false;
            } else {
                // The fraction is carried over, so the rate holds at any frame rate. At 24 a
                // second and steps of 1/60 s, 0.4 is added each time: the third step reaches 1.2,
                // emits one and keeps 0.2.
                toEmit_ += emitRate() * dt;
                for (; toEmit_ >= 1; toEmit_ -= 1) emitOne();
            }
        } else if (loop_) {
            sinceBurst_ += dt;
            // The fallback also keeps the period above zero, without which the loop below would
            // never end.
            float period = duration_ > 0 ? duration_ : kBurstPeriod;
            for (; sinceBurst_ >= period; sinceBurst_ -= period) burst();
        } else {
            emitting_ = false;  // the one burst went out at play()
        }
    }

    bool hasTarget = false;
    // Read anew at each step, so coins in flight follow a target that moves.
    Vec2 goal = kind_ == Kind::CoinBurst ? targetPosition(hasTarget) : Vec2{};
    int arrivedNow = 0;
    for (Live& p : live_) {
        p.age += dt;
        p.rot += p.spin * dt;
        switch (kind_) {
            case Kind::Confetti: {
                p.vel.y -= 12 * dt;
                // The floor of 0 stops a long step from turning the velocity round; above about
                // 0.56 s the factor would go negative.
                float drag = std::max(0.0f, 1 - 1.8f * dt);
                p.vel = p.vel * drag;
                // Flutter: a sideways sway while falling.
                Vec2 sway{std::sin(p.age * 6 + p.phase) * 0.8f, 0};
                p.pos += toSpace(p.vel + sway) * dt;
                break;
            }
            case Kind::Sparkle: break;
            case Kind::Flame: {
                Vec2 wiggle{std::sin(p.age * 14 + p.phase) * 0.25f, 0};
                p.pos += toSpace(p.vel + wiggle) * dt;
                break;
            }
            case Kind::CoinBurst: {
                if (p.stage == 0) {
                    float drag = std::max(0.0f, 1 - 5 * dt);
                    p.vel = p.vel * drag;
                    p.pos += toSpace(p.vel) * dt;
                    if (p.age >= p.life) {
                        p.stage = 1;
                        p.stageAge = 0;
                        // The curve starts where the burst left the coin, so the change of stage
                        // shows no jump.
                        p.from = p.pos;
                    }
                } else {
                    p.stageAge += dt;
                    if (hasTarget) {
                        // A curve bent sideways and up, speeding up towards the target.
                        float u = std::min(1.0f, p.stageAge / p.flight);
                        float e = Ease::inQuad(u);
                        // The control point is the midpoint moved by bend: up to 2 units to either
                        // side and 1.5 up, which in screen space is -150 px in y.
                        Vec2 ctrl = Vec2::lerp(p.from, goal, 0.5f) + toSpace(p.bend);
                        Vec2 a = Vec2::lerp(p.from, ctrl, e), b = Vec2::lerp(ctrl, goal, e);
                        // Two rounds of lerp give a quadratic curve. Halfway through the flight
                        // inQuad makes e 0.25, so the weights are 0.5625 for the start, 0.375 for
                        // the control point and 0.0625 for the goal.
                        p.pos = Vec2::lerp(a, b, e);
                        if (u >= 1) {
                            p.dead = true;
                            arrivedNow++;
                        }
                    } else {
                        // No target: they drop away and fade.
                        p.vel.y -= 12 * dt;
                        p.pos += toSpace(p.vel) * dt;
                        if (p.stageAge >= p.flight) p.dead = true;
                    }
                }
                break;
            }
        }
    }
    // Coins are left out because their age passes life as soon as the burst stage ends; they set
    // dead themselves.
    if (kind_ != Kind::CoinBurst)
        for (Live& p : live_) p.dead = p.age >= p.life;
    std::erase_if(live_, [](const Live& p) { return p.dead; });
    if (!emitting_ && live_.empty()) playing_ = false;
    rebuild();

    // Last: the callbacks may do anything, even stop or restart this effect.
    for (int i = 0; i < arrivedNow; ++i) {
        arrived_++;
        if (onArrive_) {
            // The copy keeps the function alive while it runs, even if it calls setOnArrive() and
            // replaces the stored one.
            auto fn = onArrive_;
            fn();
        }
    }
}

void ParticleEffect::rebuild() {
    out_.clear();
    SpriteRef spr = sprite();
    // World sizes become px in screen space: a 0.35 coin at scale 1 is drawn 35 px wide.
    float k = (space_ == Space::Screen ? kPxPerUnit : 1) * scale_;
    for (const Live& p : live_) {
        Particle q;
        q.position = p.pos;
        q.rotation = p.rot;
        q.sprite = spr;
        q.color = p.color;
        // Share of life used, 0 to 1; a life of zero counts as fully used, which avoids dividing
        // by it.
        float share = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1;
        switch (kind_) {
            case Kind::Confetti:
                // Turning over as it flutters, fading at the end of its life.
                q.size = p.size * (0.55f + 0.45f * std::fabs(std::cos(p.age * 9 + p.phase)));
                // Full strength until the last 0.4 s: with a life of 2.4, age 2.2 leaves half the
                // alpha.
                q.color.a *= std::min(1.0f, (p.life - p.age) / 0.4f);
                break;
            case Kind::Sparkle: {
                // Zero at birth, full at half of life and zero again at the end, so stars neither
                // pop in nor out.
                float tw = std::sin(kPi * share);
                q.size = p.size * tw;
                q.color.a *= tw;
                break;
            }
            case Kind::Flame: {
                // The two sines multiply to a value within -1..1, so the flicker stays between 0.7
                // and 1.
                float flicker = 0.85f + 0.15f * std::sin(p.age * 37 + p.phase) * std::sin(p.age * 23);
                q.size = p.size * (1 - 0.8f * share) * flicker;
                // Yellow, then orange, then a dying red.
                Color hot = Color::rgb(255, 230, 90), warm = Color::rgb(255, 120, 30), end = Color::rgb(200, 30, 15);
                Color c = share < 0.5f ? Color{lerp(hot.r, warm.r, share * 2), lerp(hot.g, warm.g, share * 2), lerp(hot.b, warm.b, share * 2), 1}
                                       : Color{lerp(warm.r, end.r, share * 2 - 1), lerp(warm.g, end.g, share * 2 - 1), lerp(warm.b, end.b, share * 2 - 1), 1};
                // Colours set by the user replace the fire gradient; the fade over life still
                // applies.
                if (!colors_.empty()) c = p.color;
                c.a = p.color.a * (1 - share);
                q.color = c;
                break;
            }
            case Kind::CoinBurst:
                q.size = p.size;
                // Alpha falls only in the second stage and without a target; coins on their way to
                // one keep it to the end.
                if (p.stage == 1 && !target_) q.color.a *= std::max(0.0f, 1 - p.stageAge / p.flight);
                break;
        }
        q.size *= k;
        out_.push_back(q);
    }
}

}  // namespace sluice

/*
 * Turns a named skeleton, skin and animation into world-space sprite parts ready to draw.
 * resolve() looks the three names up and caches the results, and the methods that need the data
 * call it first, so a changed name takes effect at the next use. advance() merely adds to the
 * clock; pose() wraps or clamps that time, places each slot after its parent, and appends the
 * visible parts in the skin's drawing order. The work buffers belong to the component, so two
 * pose() calls on one component must not run at the same time.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace sluice {
namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The right-hand transform acts first: (A * B) applied to p is A applied to (B applied to p).
    Affine operator*(const Affine& n) const {
        return {a * n.a + c * n.b, b * n.a + d * n.b, a * n.c + c * n.d, b * n.c + d * n.d,
                a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    static Affine translate(Vec2 v) { return {1, 0, 0, 1, v.x, v.y}; }
    static Affine rotate(float degrees) {
        float r = degrees * kDeg, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
};

// Turns `at` about itself by the motion's angle and scale, then shifts it by its offset.
Affine motionAbout(Vec2 at, const SkeletonData::Motion& m, float t, float length, bool loop, EaseFn ease,
                   Color* tint) {
    float rot = m.rot.sample(t, length, loop, ease, 0);
    Vec2 off{m.x.sample(t, length, loop, ease, 0), m.y.sample(t, length, loop, ease, 0)};
    float sx = m.sx.sample(t, length, loop, ease, 1), sy = m.sy.sample(t, length, loop, ease, 1);
    *tint = {clamp01(m.r.sample(t, length, loop, ease, 1)), clamp01(m.g.sample(t, length, loop, ease, 1)),
             clamp01(m.b.sample(t, length, loop, ease, 1)), clamp01(m.alpha.sample(t, length, loop, ease, 1))};
    return Affine::translate(at + off) * Affine::rotate(rot) * Affine::scale(sx, sy) * Affine::translate(-at);
}
}  // namespace

// Defined here so that Affine can stay private to this file. The destructor must therefore also be
// defined below this point, where the unique_ptr can see the complete type.
struct SkeletonAnimation::Scratch {
    std::vector<Affine> moved;
    std::vector<Color> tint;
    std::vector<char> done;
};

SkeletonAnimation::SkeletonAnimation() : scratch_(std::make_unique<Scratch>()) { AnimationSystem::made(*this); }
SkeletonAnimation::~SkeletonAnimation() { AnimationSystem::gone(*this); }

SLUICE_DESCRIBE(SkeletonAnimation) {
    d.fileName("skeleton", &SkeletonAnimation::skeleton_, "skeletons", ".json");
    d.field("skin", &SkeletonAnimation::skin_);
    d.field("animationName", &SkeletonAnimation::animationName_);
    d.field("loop", &SkeletonAnimation::loop_);
    d.field("timeScale", &SkeletonAnimation::timeScale_);
    d.field("size", &SkeletonAnimation::size_);
    d.field("sortingOrder", &SkeletonAnimation::sortingOrder_);
    d.field("color", &SkeletonAnimation::color_);
}

void SkeletonAnimation::awake() {
    resolve();
    // An unknown starting animation was replaced when resolving: name the one that plays.
    if (animData_ && animData_->name != animationName_) {
        animationName_ = animData_->name;
        // The cached name is changed along with the field; otherwise the next resolve() would see
        // a difference and look everything up again.
        resolvedAnimation_ = animationName_;
    }
    // "default" stays as written, since it stands for whichever skin the skeleton names as its
    // default.
    if (skinData_ && skinData_->name != skin_ && skin_ != "default") {
        skin_ = skinData_->name;
        resolvedSkin_ = skin_;
    }
}

void SkeletonAnimation::warnOnce(const std::string& line) const {
    // The whole text is the key, so the same problem is logged once per component however often it
    // is met.
    if (warned_.insert(line).second) Log::write(line);
}

void SkeletonAnimation::resolve() const {
    // The flag covers the first call, when empty names would already match the empty cached ones.
    // A failed load is cached too, so it is not tried again until one of the names changes.
    if (resolved_ && resolvedSkeleton_ == skeleton_ && resolvedSkin_ == skin_ && resolvedAnimation_ == animationName_)
        return;
    resolved_ = true;
    if (resolvedSkeleton_ != skeleton_ || !data_) {
        data_ = skeleton_.empty() ? nullptr : SkeletonData::load(skeleton_);
        // Still unnamed is not an error: code sets it after adding the component.
        if (!data_ && !skeleton_.empty())
            warnOnce("SkeletonAnimation on " + object().path() + ": no skeleton \"" + skeleton_ + "\"");
    }
    resolvedSkeleton_ = skeleton_;
    resolvedSkin_ = skin_;
    resolvedAnimation_ = animationName_;
    // Both refer to the loaded data, which may just have been replaced, so they are cleared before
    // anything can return early.
    skinData_ = nullptr;
    animData_ = nullptr;
    if (!data_) return;

    skinData_ = data_->skin(skin_ == "default" ? data_->defaultSkin : skin_);
    if (!skinData_) {
        warnOnce("SkeletonAnimation on " + object().path() + ": " + skeleton_ + " has no skin \"" + skin_ + "\"");
        skinData_ = data_->skin(data_->defaultSkin);
    }
    animData_ = data_->animation(animationName_);
    if (!animData_) {
        warnOnce("SkeletonAnimation on " + object().path() + ": " + skeleton_ + " has no animation \"" + animationName_ + "\"");
        animData_ = data_->animation("idle");
        // front() relies on the loaded skeleton holding at least one animation.
        if (!animData_) animData_ = &data_->animations.front();
    }
}

const SkeletonData* SkeletonAnimation::data() const {
    resolve();
    return data_.get();
}

void SkeletonAnimation::setSkeleton(const std::string& name) {
    skeleton_ = name;
    time_ = 0;
    // Runs the name repair again, so a skin or animation the new skeleton lacks is replaced by the
    // one actually used.
    awake();
}

void SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    resolve();
    // An unknown name changes nothing: the current animation, loop flag and time go on. Before a
    // skeleton is loaded the name is stored unchecked and judged later by resolve().
    if (data_ && !data_->animation(name)) {
        warnOnce("SkeletonAnimation on " + object().path() + ": " + skeleton_ + " has no animation \"" + name + "\"");
        return;
    }
    animationName_ = name;
    loop_ = loop;
    time_ = 0;
    resolve();
}

// Leaves time_ alone, so the animation carries on in the new skin without a restart.
void SkeletonAnimation::setSkin(const std::string& name) {
    resolve();
    if (data_ && !data_->skin(name == "default" ? data_->defaultSkin : name)) {
        warnOnce("SkeletonAnimation on " + object().path() + ": " + skeleton_ + " has no skin \"" + name + "\"");
        return;
    }
    skin_ = name;
    resolve();
}

float SkeletonAnimation::animationLength() const {
    resolve();
    return animData_ ? animData_->length : 0;
}

bool SkeletonAnimation::complete() const {
    resolve();
    // The small tolerance absorbs rounding from many added steps. Looping animations are never
    // complete, nor is one without data.
    return !loop_ && animData_ && time_ + 1e-5f >= animData_->length;
}

bool SkeletonAnimation::flipX() const { return object().worldScale().x < 0; }

// The clock is neither wrapped nor clamped here; pose() does that when it reads it.
void SkeletonAnimation::advance(float dt) { time_ += dt * timeScale_; }

void SkeletonAnimation::pose(std::vector<PosedPart>& out) const {
    resolve();
    if (!data_ || !skinData_ || !animData_) return;
    const SkeletonData& sk = *data_;
    const SkeletonData::Animation& an = *animData_;
    const float len = an.length;
    // Time within the animation: round and round when looping, held at the end when not.
    float t = loop_ ? std::fmod(std::max(0.0f, time_), len) : std::min(std::max(0.0f, time_), len);

    Color rootTint;
    Affine root = motionAbout(an.rootPivot, an.root, t, len, loop_, an.ease, &rootTint);

    const std::size_t n = sk.slots.size();
    // Scratch kept between calls: drawing poses every character every frame.
    std::vector<Affine>& moved = scratch_->moved;
    std::vector<Color>& tint = scratch_->tint;
    std::vector<char>& done = scratch_->done;
    moved.assign(n, Affine{});
    tint.assign(n, Color{});
    done.assign(n, 0);
    // Parents first; bones were checked for loops when read.
    auto place = [&](auto& self, std::size_t i) -> void {
        if (done[i]) return;
        int p = sk.slots[i].parent;
        Affine base = root;
        Color baseTint = rootTint;
        if (p >= 0) {
            self(self, static_cast<std::size_t>(p));
            base = moved[static_cast<std::size_t>(p)];
            baseTint = tint[static_cast<std::size_t>(p)];
        }
        const SkeletonData::Part& part = skinData_->parts[i];
        Color own;
        // Part positions are in character px of the unposed figure, not relative to the parent.
        // The slot's own motion therefore comes first and the parent's accumulated motion carries
        // the result along.
        moved[i] = base * motionAbout(part.at, an.slots[i], t, len, loop_, an.ease, &own);
        // Tints multiply down the chain: an alpha of 0.5 on both parent and child leaves the child
        // at 0.25.
        tint[i] = {baseTint.r * own.r, baseTint.g * own.g, baseTint.b * own.b, baseTint.a * own.a};
        done[i] = 1;
    };
    for (std::size_t i = 0; i < n; ++i) place(place, i);

    // Character px to the world: the object's transform, the height fitted to `size`.
    const SceneObject& o = object();
    Vec2 ws = o.worldScale();
    // World units per character px: a size of 2 and a height of 400 give 0.005.
    float unit = size_ / sk.height;
    Affine world = Affine::translate(o.position()) * Affine::rotate(o.rotation()) * Affine::scale(ws.x * unit, ws.y * unit);

    for (int slot : skinData_->order) {
        auto i = static_cast<std::size_t>(slot);
        const SkeletonData::Part& part = skinData_->parts[i];
        if (!part.present) continue;
        bool visible = !sk.slots[i].hidden;
        for (int s : an.show)
            if (s == slot) visible = true;
        // Checked after the show list, so hiding wins when a slot is in both.
        for (int s : an.hide)
            if (s == slot) visible = false;
        if (!visible) continue;

        SpriteRef sprite = part.sprite;
        const SkeletonData::SpriteKey* key = nullptr;
        // No break: the last key already reached wins, which relies on keys being listed by time.
        for (const auto& k : an.slots[i].sprites)
            if (k.time <= t + 1e-5f) key = &k;
        if (key) {
            if (key->variant == "win") sprite = part.winSprite.empty() ? part.sprite : part.winSprite;
            else if (key->variant == "lose") sprite = part.loseSprite.empty() ? part.sprite : part.loseSprite;
            else if (key->variant != "normal") sprite.name = key->variant;
        }

        Affine full = world * moved[i];
        // The sprite's own axes (width along x, height along y) in the world.
        Affine frame = full * Affine::rotate(part.angle) * Affine::scale(part.size.x, part.size.y);
        Vec2 up{frame.c, frame.d};
        float height = up.length();
        // The angle that turns straight up into this part's height axis: an axis of (-2, 0) gives
        // 90 degrees.
        float phi = std::atan2(-up.x, up.y);
        // Projects the width axis onto the x axis turned by phi. An upright part mirrored in x
        // keeps phi 0 and gets a negative width. Any skew from uneven scales is dropped, as
        // PosedPart cannot hold it.
        float width = frame.a * std::cos(phi) + frame.b * std::sin(phi);  // negative when mirrored

        PosedPart pp;
        pp.sprite = sprite;
        // Uses full, not frame: part.at is in character px, while frame maps the sprite's unit
        // axes.
        pp.position = full.apply(part.at);
        pp.rotation = phi / kDeg;
        pp.size = {width, height};
        // A part without width or height gets a centred pivot, which avoids dividing by zero.
        pp.pivot = {part.size.x > 0 ? part.pivot.x / part.size.x : 0.5f, part.size.y > 0 ? part.pivot.y / part.size.y : 0.5f};
        // Back parts are darkened in colour only; alpha is left out so that they do not turn
        // see-through.
        float shade = part.back ? 0.8f : 1.0f;
        const Color& k = tint[i];
        pp.tint = {color_.r * shade * k.r, color_.g * shade * k.g, color_.b * shade * k.b, color_.a * k.a};
        out.push_back(pp);
    }
}

}  // namespace sluice

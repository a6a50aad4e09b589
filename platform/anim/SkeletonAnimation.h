#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/PosedPart.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// A character drawn from part sprites and moved by named animations (see SkeletonData). The
/// animation advances on scaled time (times `timeScale`) in the frame's late step, through the
/// AnimationSystem. The art faces left: a negative world scale x mirrors it to face right.
/// One track: every track number plays on it.
class SkeletonAnimation final : public Component {
    SLUICE_COMPONENT(SkeletonAnimation)
public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    /// Plays `name` from its start, even when it is the one playing. An unknown name is logged
    /// once and the animation playing goes on.
    void setAnimation(int track, const std::string& name, bool loop);
    /// An unknown skin is logged once and the skin stays.
    void setSkin(const std::string& name);

    const std::string& animation() const { return animationName_; }
    const std::string& skin() const { return skin_; }
    const std::string& skeleton() const { return skeleton_; }
    /// Another skeleton by name; its animation and skin are looked up again.
    void setSkeleton(const std::string& name);
    bool loop() const { return loop_; }
    /// Seconds since the current animation was set (it does not wrap round with the loop).
    float time() const { return time_; }
    /// A non-looping animation reached its end.
    bool complete() const;
    /// Length of the current animation in seconds (0 when there is none).
    float animationLength() const;
    /// True when the object's world scale x is negative (the character faces right).
    bool flipX() const;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }
    /// The character's standing height in world units.
    float size() const { return size_; }
    void setSize(float s) { size_ = s; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }
    /// Multiplies every part's tint.
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    /// The parts posed at the current time, in world space, in drawing order (appended to `out`).
    void pose(std::vector<PosedPart>& out) const;

    /// Moves the animation on by `dt` seconds of game time (the AnimationSystem calls it).
    void advance(float dt);
    /// The skeleton in use; nullptr when it could not be loaded.
    const SkeletonData* data() const;

    void awake() override;

private:
    void resolve() const;
    void warnOnce(const std::string& line) const;

    std::string skeleton_;
    std::string skin_ = "default";
    std::string animationName_ = "idle";
    bool loop_ = true;
    float timeScale_ = 1;
    float size_ = 1.4f;
    int sortingOrder_ = 0;
    Color color_;

    float time_ = 0;
    // Looked up from the names when they change.
    mutable std::shared_ptr<const SkeletonData> data_;
    mutable std::string resolvedSkeleton_, resolvedSkin_, resolvedAnimation_;
    mutable bool resolved_ = false;
    mutable const SkeletonData::Skin* skinData_ = nullptr;
    mutable const SkeletonData::Animation* animData_ = nullptr;
    mutable std::set<std::string> warned_;
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace sluice

/*
 * Holds the running tweens, gives each one the frame's two time steps and then drops those that no
 * longer play. Killing a tween through a handle changes only its shared state and leaves its entry
 * here until the next advance, so the queries test isPlaying. The first manager built becomes the
 * current one until it is destroyed; another built meanwhile does not replace it.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace sluice {
namespace {
TweenManager* g_current = nullptr;
}

TweenManager::TweenManager() {
    if (!g_current) g_current = this;
}

TweenManager::~TweenManager() {
    if (g_current == this) g_current = nullptr;
}

TweenManager* TweenManager::current() { return g_current; }

void TweenManager::add(const Tween& tween) {
    if (tween.valid()) tweens_.push_back(tween);
}

void TweenManager::lateUpdate() { advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenManager::advance(float scaledDt, float unscaledDt) {
    std::size_t n = tweens_.size();
    // A completion may also kill them all.
    for (std::size_t i = 0; i < n && i < tweens_.size(); ++i) {
        // A copy: a completion may add tweens and move the list.
        Tween t = tweens_[i];
        t.advance(scaledDt, unscaledDt);
    }
    // Removal waits until the loop is over, so indexes do not shift under it while completions
    // run.
    std::erase_if(tweens_, [](const Tween& t) { return !t.isPlaying(); });
}

int TweenManager::kill(const SceneObject& object, bool complete) {
    std::vector<Tween> hit;
    for (const Tween& t : tweens_)
        if (t.isPlaying() && t.target() == &object) hit.push_back(t);
    // Completions run after the list is settled, so they may start new tweens on the object.
    for (Tween& t : hit) t.kill(complete);
    // Counts the tweens matched at the start, even if one completion stopped another of them.
    return static_cast<int>(hit.size());
}

void TweenManager::killAll() {
    auto all = std::move(tweens_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    tweens_.clear();
    for (Tween& t : all) t.kill(false);
}

bool TweenManager::isTweening(const SceneObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.isPlaying() && t.target() == &object; });
}

std::size_t TweenManager::count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.isPlaying(); }));
}

std::size_t TweenManager::endingCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.isPlaying() && !t.endless(); }));
}

}  // namespace sluice

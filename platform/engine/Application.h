#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineModule.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"

namespace sluice {

class Prefs;

/// The engine: owns the scenes and runs frames in this order:
///  1. input; 2. fixed steps (component physics steps, then each module's step: Box2D, contacts);
///  3. start of new components, then frame updates; 4. routines whose wait is over, then due
///  timed calls; 5. late modules (tweens); 6. render; 7. end of frame: destroyed objects go, a
///  requested scene load happens, the preference store is flushed.
/// One per process at a time; `current()` reaches it.
class Application final {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& current();
    static bool exists();

    SceneManager& scenes() { return scenes_; }
    /// Adds a module; modules run in the order added. The application owns it.
    template <class M>
    M& addModule(std::unique_ptr<M> m) {
        M& ref = *m;
        modules_.push_back(std::move(m));
        return ref;
    }
    template <class M>
    M* module() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }

    /// The store the frame end flushes; not owned.
    void setPrefs(Prefs* prefs) { prefs_ = prefs; }

    /// Runs one frame that took `realSeconds` of wall time.
    void frame(float realSeconds);
    /// Frames run so far.
    long frames() const;

    /// Tells every live component that the app went to the background (true) or came back.
    void notifyAppPause(bool paused);

    // Used by scene objects and components.
    void registerComponent(Component& c);
    void queueStart(Component& c);
    void queueDestroy(SceneObject& o);
    void queueDestroy(Component& c);
    void queueDestroyAfter(SceneObject& o, float seconds);
    /// Removes a tree now: disable, destroy hooks, then deletion (scene unloads, end of frame).
    void destroyNow(std::unique_ptr<SceneObject> tree);
    RoutineHandle startRoutine(Component& owner, Routine r);
    void stopRoutine(const RoutineHandle& h);
    void stopRoutinesOf(const Component& owner);
    void addTimedCall(Component& owner, std::string op, float delay, float rate, bool repeating);
    void cancelTimedCalls(const Component& owner, std::string_view op);  // empty op: all
    bool hasTimedCall(const Component& owner, std::string_view op) const;

    /// True while something is due without any input: a running routine, a one-shot timed call,
    /// a delayed destruction or a scene load. Repeating calls (watchers) do not count.
    bool waiting() const;

    /// How many components are live (tests, benchmarks).
    std::size_t liveComponentCount() const;

private:
    struct RunningRoutine {
        Ref<Component> owner;
        Routine routine;
        std::shared_ptr<bool> running;
    };
    struct TimedCall {
        Ref<Component> owner;
        std::string op;
        double due;
        float rate;
        bool repeating;
        std::uint64_t order;
        bool cancelled = false;
    };

    void runStarts();
    void runRoutines();
    void runTimedCalls();
    void endOfFrame();
    void resumeRoutine(RunningRoutine& r);
    void compact();

    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    Prefs* prefs_ = nullptr;
    std::vector<Ref<Component>> live_;
    // Those of live_ whose class has update or fixedUpdate, in the same order.
    std::vector<Ref<Component>> stepped_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<TimedCall> timed_;
    std::uint64_t timedOrder_ = 0;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::pair<Ref<SceneObject>, double>> delayedDestroys_;
    bool inFrame_ = false;
    unsigned long compactedAt_ = 0;  // Component::destroyedCount() when live_ was last tidied
};

}  // namespace sluice

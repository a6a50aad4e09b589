/*
 * Runs the frame loop of the one current Application. A frame starts waiting components, makes the
 * fixed steps, updates, resumes routines, makes timed calls and lets the modules render; only then
 * does endOfFrame carry out queued destruction and a pending scene load. Components and routine
 * owners are held as Ref, which reads as empty once its target is gone, so entries are tested when
 * used and swept out later. Hooks may add to the lists during a walk, which is why the frame loops
 * go by index and why stopping or cancelling only sets a flag.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace sluice {
namespace {
Application* g_current = nullptr;

void collectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& ch : o.children()) collectTree(*ch, out);
}

std::string describeError(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

Application::Application() {
    if (g_current) throw std::logic_error("only one Application at a time");
    g_current = this;
    Time::reset();
    Input::reset();
}

Application::~Application() {
    // Scenes go first, while routines, modules and current() are still there for whatever
    // unloading calls.
    scenes_.unloadAll();
    routines_.clear();
    modules_.clear();
    g_current = nullptr;
}

Application& Application::current() {
    if (!g_current) throw std::logic_error("no Application");
    return *g_current;
}

bool Application::exists() { return g_current != nullptr; }

long Application::frames() const { return Time::frameCount(); }

void Application::registerComponent(Component& c) {
    live_.emplace_back(&c);
    // hooks_ is read once, here, so it must be set before this call; the frame loops then walk
    // only components that have an update or fixed update hook.
    if (c.hooks_ & (kHasUpdate | kHasFixedUpdate)) stepped_.emplace_back(&c);
}

void Application::queueStart(Component& c) { startQueue_.emplace_back(&c); }

void Application::queueDestroy(SceneObject& o) { destroyObjects_.emplace_back(&o); }

void Application::queueDestroy(Component& c) { destroyComponents_.emplace_back(&c); }

void Application::queueDestroyAfter(SceneObject& o, float seconds) {
    delayedDestroys_.emplace_back(Ref<SceneObject>(&o), Time::time() + seconds);
}

void Application::frame(float realSeconds) {
    inFrame_ = true;
    int steps = Time::beginFrame(realSeconds);

    Input::beginFrame();
    for (auto& m : modules_) m->beginFrame();

    runStarts();
    for (int s = 0; s < steps; ++s) {
        // The size is taken before the loop and entries are reached by index: a hook may register
        // components, which can move the vector's storage. Newcomers wait for the next pass.
        std::size_t n = stepped_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = stepped_[i].get();
            if (c && (c->hooks_ & kHasFixedUpdate) && c->state_ == Component::State::Started && c->isActiveAndEnabled())
                c->fixedUpdate();
        }
        for (auto& m : modules_) m->fixedStep(Time::kFixedStep);
        runStarts();
    }

    runStarts();
    std::size_t n = stepped_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = stepped_[i].get();
        if (c && (c->hooks_ & kHasUpdate) && c->state_ == Component::State::Started && c->isActiveAndEnabled()) c->update();
    }

    runRoutines();
    runTimedCalls();

    for (auto& m : modules_) m->lateUpdate();
    for (auto& m : modules_) m->render();

    endOfFrame();
    inFrame_ = false;
}

void Application::runStarts() {
    // Starting may add components (instantiation inside start); they start in this pass too.
    // Those that must wait (switched off) close up at the front, in order, in the same list.
    std::size_t waiting = 0;
    // The size is read anew each round to take in additions. With A off, B on and C off, A stays
    // at 0, B starts, C moves to 1 and the list is cut to 2.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->state_ != Component::State::Awake) continue;
        if (!c->isActiveAndEnabled()) {
            if (waiting != i) startQueue_[waiting] = std::move(startQueue_[i]);
            ++waiting;
            continue;
        }
        c->state_ = Component::State::Started;
        c->start();
    }
    startQueue_.resize(waiting);
}

RoutineHandle Application::startRoutine(Component& owner, Routine r) {
    if (!r.valid()) return {};
    if (!owner.object().activeInHierarchy() || owner.state_ == Component::State::Destroyed) {
        Log::write("Routine not started: " + owner.object().path() + " is inactive");
        return {};
    }
    auto running = std::make_shared<bool>(true);
    routines_.push_back(std::make_unique<RunningRoutine>(RunningRoutine{Ref<Component>(&owner), std::move(r), running}));
    // The reference survives growth of routines_, since the vector holds pointers. The routine
    // runs to its first wait before this method returns, and may start others on the way.
    RunningRoutine& rr = *routines_.back();
    resumeRoutine(rr);
    return RoutineHandle(running);
}

void Application::resumeRoutine(RunningRoutine& r) {
    // Cleared first, so a stretch that sets no new wait reads as Kind::None and is resumed in the
    // next pass.
    r.routine.wait() = {};
    r.routine.resume();
    if (r.routine.done()) {
        *r.running = false;
        if (auto err = r.routine.error()) {
            Component* o = r.owner.get();
            Log::write("Routine of " + (o ? o->object().path() : std::string("?")) + " failed: " + describeError(err));
        }
    }
}

void Application::stopRoutine(const RoutineHandle& h) {
    // Only the shared flag changes: a routine that stops itself runs on to its next wait, and
    // compact removes it later.
    if (h.token()) *h.token() = false;
}

void Application::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner.get() == &owner) *r->running = false;
}

void Application::runRoutines() {
    // The slack keeps rounding from costing a frame: a wait until 2.0 is over at 1.999995.
    const double eps = 1e-5;
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RunningRoutine& r = *routines_[i];
        if (!*r.running || !r.owner) {
            *r.running = false;
            continue;
        }
        auto& w = r.routine.wait();
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::Scaled: ready = Time::time() + eps >= w.until; break;
            case RoutineWait::Kind::Unscaled: ready = Time::unscaledTime() + eps >= w.until; break;
            case RoutineWait::Kind::NextFrame: ready = Time::frameCount() > w.frame; break;
            case RoutineWait::Kind::Until: ready = !w.done || w.done(); break;
        }
        if (ready) resumeRoutine(r);
    }
}

void Application::addTimedCall(Component& owner, std::string op, float delay, float rate, bool repeating) {
    if (!owner.info().op(op) || owner.info().op(op)->arg != OpArgKind::None)
        throw std::logic_error(owner.info().name + " has no operation " + op + " to call later");
    // A negative delay counts as none. The least rate of 0.001 makes each repeat move forward;
    // with 0 a repeating call would stay due and use up the guard in runTimedCalls.
    timed_.push_back({Ref<Component>(&owner), std::move(op), Time::time() + std::max(0.0f, delay),
                      std::max(rate, 0.001f), repeating, timedOrder_++});
}

void Application::cancelTimedCalls(const Component& owner, std::string_view op) {
    // Only marked, because this may be called from within runTimedCalls, which erases marked
    // entries when its loop is over. An empty op matches each call of the owner.
    for (auto& t : timed_)
        if (t.owner.get() == &owner && (op.empty() || t.op == op)) t.cancelled = true;
}

bool Application::hasTimedCall(const Component& owner, std::string_view op) const {
    for (auto& t : timed_)
        if (!t.cancelled && t.owner.get() == &owner && (op.empty() || t.op == op)) return true;
    return false;
}

bool Application::waiting() const {
    for (auto& r : routines_)
        if (*r->running && r->owner) return true;
    // Repeating calls do not count, as they would keep the answer true until cancelled.
    for (auto& t : timed_)
        if (!t.cancelled && t.owner && !t.repeating) return true;
    for (auto& d : delayedDestroys_)
        if (d.first) return true;
    return scenes_.loadPending();
}

void Application::runTimedCalls() {
    const double now = Time::time() + 1e-5;
    // Due calls run in the order they fall due; a call may add or cancel others.
    for (int guard = 0; guard < 100000; ++guard) {
        TimedCall* next = nullptr;
        for (auto& t : timed_) {
            if (t.cancelled || !t.owner || t.due > now) continue;
            if (!next || t.due < next->due || (t.due == next->due && t.order < next->order)) next = &t;
        }
        if (!next) break;
        // Copied out, and the entry updated before the call, because the called operation may add
        // a timed call and move the storage of timed_, leaving next dangling. A cancel from inside
        // the call therefore also holds.
        Ref<Component> owner = next->owner;
        std::string op = next->op;
        if (next->repeating) {
            // Counted from the last due time and not from now, so missed repeats are made up: due
            // at 1.0 with rate 0.1 and now at 1.25, it runs for 1.0, 1.1 and 1.2, then waits for
            // 1.3.
            next->due += next->rate;
            next->order = timedOrder_++;
        } else {
            next->cancelled = true;
        }
        if (Component* c = owner.get()) c->call(op);
    }
    std::erase_if(timed_, [](const TimedCall& t) { return t.cancelled || !t.owner; });
    // Delayed destruction is a timed call of the engine's own.
    std::erase_if(delayedDestroys_, [now](auto& d) {
        if (!d.first) return true;
        if (d.second > now) return false;
        d.first->destroy();
        return true;
    });
}

// Two passes over the tree, parents before children: the onDisable calls come before the first
// onDestroy, and the objects are freed only after both, so hooks can still reach the rest of the
// tree. A component that never woke gets no onDestroy.
void Application::destroyNow(std::unique_ptr<SceneObject> tree) {
    if (!tree) return;
    std::vector<SceneObject*> objs;
    collectTree(*tree, objs);
    for (auto* o : objs)
        for (auto& c : o->components()) {
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
        }
    for (auto* o : objs)
        for (auto& c : o->components()) {
            bool woke = c->state_ == Component::State::Awake || c->state_ == Component::State::Started;
            c->state_ = Component::State::Destroyed;
            if (woke) c->onDestroy();
        }
    tree.reset();
}

void Application::endOfFrame() {
    // Destruction hooks may destroy more; go until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved into a local because hooks may add to it during the walk; the outer
        // loop then picks up the additions.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->state_ == Component::State::Destroyed) continue;
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                c->onDisable();
            }
            bool woke = c->state_ != Component::State::Detached;
            c->state_ = Component::State::Destroyed;
            if (woke) c->onDestroy();
            SceneObject& o = c->object();
            auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(o.components());
            std::erase_if(list, [&](auto& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs) {
            SceneObject* o = ref.get();
            if (!o) continue;
            std::unique_ptr<SceneObject> owned;
            if (o->parent()) owned = o->parent()->releaseChild(o);
            else if (Scene* s = o->scene()) owned = s->releaseRoot(o);
            destroyNow(std::move(owned));
        }
    }
    scenes_.performPendingLoad();
    compact();
    for (auto& m : modules_) m->endFrame();
    if (prefs_) prefs_->endFrame();
}

void Application::compact() {
    // The two component lists are scanned only if a component was destroyed since the last scan;
    // routines can end without that, so they are swept on each call.
    if (compactedAt_ != Component::destroyedCount()) {
        compactedAt_ = Component::destroyedCount();
        std::erase_if(live_, [](const Ref<Component>& r) { return !r; });
        std::erase_if(stepped_, [](const Ref<Component>& r) { return !r; });
    }
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) { return !*r->running || !r->owner; });
}

void Application::notifyAppPause(bool paused) {
    for (auto& m : modules_) m->appPaused(paused);
    std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i].get();
        // Not only started components: one still waiting for its start is told too, as long as its
        // object is active in the hierarchy.
        if (c && c->state_ != Component::State::Destroyed && c->object().activeInHierarchy()) c->onAppPause(paused);
    }
}

std::size_t Application::liveComponentCount() const {
    std::size_t n = 0;
    for (auto& r : live_)
        if (r) n++;
    return n;
}

}  // namespace sluice

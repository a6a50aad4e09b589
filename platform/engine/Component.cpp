/*
 * Gives components their enable notifications, their calls by name and a process-wide count of
 * destructions. Timed calls and routines are not kept here: they are handed to the current
 * application with this component as owner, so one must exist by then.
 */
#include "platform/engine/Component.h"

#include <stdexcept>

#include "platform/engine/Application.h"

namespace sluice {

namespace {
// Components destroyed so far in the process: lists of references to them need tidying only
// when this moved.
unsigned long g_gone = 0;
}  // namespace

Component::~Component() { ++g_gone; }

unsigned long Component::destroyedCount() { return g_gone; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Off an active hierarchy only the flag changes. The state is tested first because a detached
    // component may have no object to ask.
    if (state_ == State::Detached || state_ == State::Destroyed || !object_->activeInHierarchy()) return;
    if (on && !enableNotified_) {
        // Set before the hook runs, so that an onEnable which disables its own component still
        // gets the matching onDisable.
        enableNotified_ = true;
        onEnable();
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && state_ != State::Destroyed && object_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view op, float delay) {
    Application::current().addTimedCall(*this, std::string(op), delay, 0, false);
}

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    Application::current().addTimedCall(*this, std::string(op), delay, rate, true);
}

void Component::cancelInvoke() { Application::current().cancelTimedCalls(*this, {}); }

void Component::cancelInvoke(std::string_view op) { Application::current().cancelTimedCalls(*this, op); }

bool Component::isInvoking(std::string_view op) const { return Application::current().hasTimedCall(*this, op); }

RoutineHandle Component::startRoutine(Routine routine) {
    return Application::current().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { Application::current().stopRoutine(handle); }

void Component::stopAllRoutines() { Application::current().stopRoutinesOf(*this); }

bool Component::call(std::string_view op, const OpArg& arg) {
    const OpInfo* o = info().op(op);
    if (!o) return false;
    // The variant lists its alternatives in the order of OpArgKind, so index 1 is Int. Nothing is
    // converted: an int given to a float operation returns false.
    OpArgKind given = static_cast<OpArgKind>(arg.index());
    if (o->arg != given) return false;
    o->call(*this, arg);
    return true;
}

}  // namespace sluice

/*
 * Each await_suspend only writes a wake-up condition into the routine's own promise, where the
 * engine reads it through wait().
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace sluice {

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    // Resetting first drops what the last wait left, such as a WaitUntil function and its
    // captures.
    w = {};
    w.kind = RoutineWait::Kind::Scaled;
    // An absolute time: 2.5 s asked at 10 gives 12.5.
    w.until = static_cast<double>(Time::time()) + seconds;
}

void WaitUnscaled::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Unscaled;
    w.until = static_cast<double>(Time::unscaledTime()) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = RoutineWait::Kind::Until;
    w.done = done;
}

}  // namespace sluice

/*
 * Collects pointer events as they arrive and publishes them once per frame. The feed calls write
 * only the arrival fields, and beginFrame copies those to the fields the getters read, so an event
 * fed in mid-frame stays unseen until the next frame start.
 */
#include "platform/engine/Input.h"

#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {
struct PointerState {
    // What the frame sees.
    bool pressed = false, released = false, held = false, takenByUi = false;
    Vec2 pos;
    // What arrived since the last frame start.
    bool downSeen = false, upSeen = false, heldNow = false;
    Vec2 latest;
};
PointerState& st() { return EngineContext::current().state<PointerState>(); }
}  // namespace

bool Input::pressedThisFrame() { return st().pressed; }
bool Input::releasedThisFrame() { return st().released; }
bool Input::held() { return st().held; }
Vec2 Input::position() { return st().pos; }
bool Input::pressTakenByUi() { return st().takenByUi; }
void Input::setPressTakenByUi(bool taken) { st().takenByUi = taken; }

void Input::feedDown(Vec2 p) {
    auto& s = st();
    s.downSeen = true;
    s.heldNow = true;
    s.latest = p;
}
void Input::feedMove(Vec2 p) { st().latest = p; }
void Input::feedUp(Vec2 p) {
    auto& s = st();
    s.upSeen = true;
    s.heldNow = false;
    s.latest = p;
}

void Input::reset() { st() = PointerState{}; }

void Input::beginFrame() {
    auto& s = st();
    // A tap that starts and ends between two frames gives pressed and released both true with held
    // false, so it is not lost.
    s.pressed = s.downSeen;
    s.released = s.upSeen;
    s.held = s.heldNow;
    s.pos = s.latest;
    s.takenByUi = false;
    // heldNow and latest carry over, so a resting finger stays held.
    s.downSeen = s.upSeen = false;
}

}  // namespace sluice

/*
 * Hides its own object when a Hanging_Thread raises its tutorial event, listening from enable to
 * disable.
 */
#include "ScriptsContainer/Tuts/TouchTutScript.h"

#include "ScriptsContainer/Hanging_Thread.h"
#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(TouchTutScript) {
    d.op("ActionPerformed", &TouchTutScript::ActionPerformed);
}

void TouchTutScript::ActionPerformed() { object().setActive(false); }

void TouchTutScript::onEnable() {
    Hanging_Thread::ActionPerformedTutorialWork.subscribe(this, "ActionPerformed", [this] { ActionPerformed(); });
}

// Unsubscribing needs the very pair used in onEnable, since it matches by owner and name.
void TouchTutScript::onDisable() { Hanging_Thread::ActionPerformedTutorialWork.unsubscribe(this, "ActionPerformed"); }

/*
 * Hides its own object as soon as one of three control classes raises its tutorial event. Enabling
 * adds the same callback to the three events and disabling takes it out again.
 */
#include "ScriptsContainer/Tuts/ActionTutScript.h"

#include "ScriptsContainer/Hanging_Thread.h"
#include "ScriptsContainer/Removeable_Stick.h"
#include "ScriptsContainer/Slideable_Stick.h"
#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(ActionTutScript) {
    d.op("ActionPerformed", &ActionTutScript::ActionPerformed);
}

// May run inside raise(), which walks a copy of the listeners, so unsubscribing from here leaves
// that loop intact.
void ActionTutScript::ActionPerformed() { object().setActive(false); }

void ActionTutScript::onEnable() {
    auto hide = [this] { ActionPerformed(); };
    Removeable_Stick::ActionPerformedTutorialWork.subscribe(this, "ActionPerformed", hide);
    Hanging_Thread::ActionPerformedTutorialWork.subscribe(this, "ActionPerformed", hide);
    Slideable_Stick::ActionPerformedTutorialWork.subscribe(this, "ActionPerformed", hide);
}

void ActionTutScript::onDisable() {
    // The owner and name must match those given in onEnable, or the callback would stay behind
    // with its captured `this`.
    Removeable_Stick::ActionPerformedTutorialWork.unsubscribe(this, "ActionPerformed");
    Hanging_Thread::ActionPerformedTutorialWork.unsubscribe(this, "ActionPerformed");
    Slideable_Stick::ActionPerformedTutorialWork.unsubscribe(this, "ActionPerformed");
}

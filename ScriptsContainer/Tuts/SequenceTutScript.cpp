/*
 * Turns on child objects one after another, pacing them by the player's actions. The control
 * events only stamp the time of the last action; the per-frame update compares that stamp with the
 * clock and with the state of the current child. Hiding a hint is left to others: after start,
 * this code only activates.
 */
#include "ScriptsContainer/Tuts/SequenceTutScript.h"

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Hanging_Thread.h"
#include "ScriptsContainer/Removeable_Stick.h"
#include "ScriptsContainer/Slideable_Stick.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

SLUICE_DESCRIBE(SequenceTutScript) {
    d.field("quietTime", &SequenceTutScript::quietTime);
    d.op("ControlActed", &SequenceTutScript::ControlActed);
}

void SequenceTutScript::ControlActed() { lastAction_ = sluice::Time::time(); }

void SequenceTutScript::onEnable() {
    auto acted = [this] { ControlActed(); };
    Removeable_Stick::ActionPerformedTutorialWork.subscribe(this, "ControlActed", acted);
    Hanging_Thread::ActionPerformedTutorialWork.subscribe(this, "ControlActed", acted);
    Slideable_Stick::ActionPerformedTutorialWork.subscribe(this, "ControlActed", acted);
}

void SequenceTutScript::onDisable() {
    Removeable_Stick::ActionPerformedTutorialWork.unsubscribe(this, "ControlActed");
    Hanging_Thread::ActionPerformedTutorialWork.unsubscribe(this, "ControlActed");
    Slideable_Stick::ActionPerformedTutorialWork.unsubscribe(this, "ControlActed");
}

void SequenceTutScript::start() {
    shown_ = 0;
    lastAction_ = sluice::Time::time();
    // Starts at 1, so child 0 keeps the state the scene gave it.
    for (std::size_t i = 1; i < object().childCount(); ++i) object().child(i)->setActive(false);
}

void SequenceTutScript::update() {
    if (auto* game = Game_App_Controller::instance; game && (game->missionFinished || game->missionSuccessful)) return;
    sluice::SceneObject* current = object().child(shown_);
    // A hint still switched on holds back the ones after it.
    if (!current || current->activeSelf()) return;
    if (shown_ + 1 >= object().childCount()) return;
    // With 1.5 s of quiet, an action at 10.0 holds the next hint until 11.5.
    if (sluice::Time::time() - lastAction_ < quietTime) return;
    object().child(++shown_)->setActive(true);
}

#include "ScriptsContainer/Mission_Controller.h"

SLUICE_DESCRIBE(Mission_Controller) {
    d.field("onGoingMission", &Mission_Controller::onGoingMission);
    d.field("onGoingMissionIndex", &Mission_Controller::onGoingMissionIndex);
    d.field("env", &Mission_Controller::env);
    d.field("bg", &Mission_Controller::bg);
    d.field("envSprites", &Mission_Controller::envSprites);
    d.field("bgSprites", &Mission_Controller::bgSprites);
    d.field("levelTypeLst", &Mission_Controller::levelTypeLst);
    d.op("GetMission", &Mission_Controller::GetMission);
    d.op("DestroyAndCleanMission", &Mission_Controller::DestroyAndCleanMission);
}

void Mission_Controller::awake() { _instance = this; }
void Mission_Controller::onDestroy() {
    if (_instance == this) _instance = nullptr;
}
void Mission_Controller::GetMission() {}
void Mission_Controller::DestroyAndCleanMission() {}

#include "ScriptsContainer/Game_App_Controller.h"

SLUICE_DESCRIBE(Game_App_Controller) {
    d.field("missionFinished", &Game_App_Controller::missionFinished);
    d.field("missionSuccessful", &Game_App_Controller::missionSuccessful);
    d.field("currenyTokensOnHand", &Game_App_Controller::currenyTokensOnHand);
    d.field("incentiveCurrencyTokens", &Game_App_Controller::incentiveCurrencyTokens);
    d.field("_triesToPlay", &Game_App_Controller::_triesToPlay);
    d.field("_overAllEnemies", &Game_App_Controller::_overAllEnemies);
    d.field("_overallEnemiesFinished", &Game_App_Controller::_overallEnemiesFinished);
    d.op("MissionFinished", &Game_App_Controller::MissionFinished);
    d.op("MissionSucceeded", &Game_App_Controller::MissionSucceeded);
    d.op("IntShow", &Game_App_Controller::IntShow);
    d.op("CurrencyTokensNewAddition", &Game_App_Controller::CurrencyTokensNewAddition);
    d.op("RedoOriginalParameters", &Game_App_Controller::RedoOriginalParameters);
    d.op("RedoCollidingEffect", &Game_App_Controller::RedoCollidingEffect);
}

void Game_App_Controller::awake() { instance = this; }
void Game_App_Controller::start() {}
void Game_App_Controller::onDestroy() {
    if (instance == this) instance = nullptr;
}
void Game_App_Controller::MissionFinished() {
    if (missionFinished) return;
    missionFinished = true;
    if (_triesToPlay > 0) --_triesToPlay;
}
void Game_App_Controller::MissionSucceeded() {
    if (missionSuccessful) return;
    missionSuccessful = true;
}
void Game_App_Controller::IntShow() {}
void Game_App_Controller::CurrencyTokensNewAddition(int add) { currenyTokensOnHand += add; }
void Game_App_Controller::RedoOriginalParameters() {
    missionFinished = false;
    missionSuccessful = false;
}
void Game_App_Controller::RedoCollidingEffect() {}

#include "ScriptsContainer/Display_Controller.h"

#include <string>

#include "platform/engine/Prefs.h"

SLUICE_DESCRIBE(Display_Controller) {
    d.field("currencyTokensText", &Display_Controller::currencyTokensText);
    d.op("EditCurrentTokensUI", &Display_Controller::EditCurrentTokensUI);
    d.op("GetMission", &Display_Controller::GetMission);
}

void Display_Controller::awake() { _instance = this; }

void Display_Controller::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

void Display_Controller::EditCurrentTokensUI() {
    if (auto* t = currencyTokensText.get()) t->setText(std::to_string(sluice::Prefs::instance().getInt("CurrencyTokens", 0)));
}

void Display_Controller::GetMission(int _level) { sluice::Prefs::instance().setInt("SelectedMission", _level); }

#include "ScriptsContainer/Mission_Script.h"

#include "ScriptsContainer/Player.h"

SLUICE_DESCRIBE(Mission_Script) {
    d.field("player", &Mission_Script::player);
    d.field("playerSelected", &Mission_Script::playerSelected);
}

void Mission_Script::awake() {
    _instance = this;
    playerSelected = false;
}
void Mission_Script::update() {}
void Mission_Script::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

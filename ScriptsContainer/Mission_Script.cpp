/*
 * Looks for the object tagged "Hero" each frame until one is found, then keeps its Player for
 * others to reach through _instance.
 */
#include "ScriptsContainer/Mission_Script.h"

#include "ScriptsContainer/Player.h"
#include "platform/engine/Application.h"

SLUICE_DESCRIBE(Mission_Script) {
    d.field("player", &Mission_Script::player);
    d.field("playerSelected", &Mission_Script::playerSelected);
}

void Mission_Script::awake() {
    _instance = this;
    playerSelected = false;
}

void Mission_Script::update() {
    if (playerSelected || player) return;
    // Looked for until the hero is there, then never again.
    if (auto* hero = sluice::Application::current().scenes().findWithTag("Hero")) {
        player = hero->getComponent<Player>();
        // Set whether or not the object had a Player, so the search ends here.
        playerSelected = true;
    }
}

void Mission_Script::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

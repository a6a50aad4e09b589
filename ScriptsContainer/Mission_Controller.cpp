/*
 * Builds the selected mission as soon as the component awakes. The mission number and both sprite
 * choices come from stored preferences, so they must be saved before this scene loads. Cleanup
 * destroys the level object and then has the mission list clear its own objects.
 */
#include "ScriptsContainer/Mission_Controller.h"

#include <string>

#include "ScriptsContainer/Missions_List.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"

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

void Mission_Controller::awake() {
    // Set before the level is built, so code run during that step can already reach this
    // controller.
    _instance = this;
    GetMission();
}
void Mission_Controller::onDestroy() {
    // A newer controller may have taken the slot; its pointer must survive this one's end.
    if (_instance == this) _instance = nullptr;
}
namespace {

// A selection outside the list shows the first entry.
const sluice::SpriteRef& pick(const std::vector<sluice::SpriteRef>& sprites, int i) {
    // Needs a non-empty list, which the callers check. With 3 sprites, both -1 and 3 give entry 0.
    return sprites[i < 0 || i >= static_cast<int>(sprites.size()) ? 0 : i];
}

}  // namespace

void Mission_Controller::GetMission() {
    auto& prefs = sluice::Prefs::instance();
    onGoingMissionIndex = prefs.getInt("SelectedMission");
    auto level = sluice::Resources::loadTemplate("Missions/Mission " + std::to_string(onGoingMissionIndex));
    onGoingMission = sluice::Resources::instantiate(level);
    if (bg && !bgSprites.empty()) bg->setSprite(pick(bgSprites, prefs.getInt("SelectedBG")));
    if (env && !envSprites.empty()) env->setSprite(pick(envSprites, prefs.getInt("SelectedEnv")));
}

void Mission_Controller::DestroyAndCleanMission() {
    if (onGoingMission) onGoingMission->destroy();
    if (auto* list = Missions_List::_instance) list->CleanAlllObjects();
}

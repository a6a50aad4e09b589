/*
 * Hands the scene's track to the audio controller on start, if one exists.
 */
#include "ScriptsContainer/Scene_Music.h"

#include "ScriptsContainer/Audio_Controller.h"

SLUICE_DESCRIBE(Scene_Music) { d.field("track", &Scene_Music::track); }

void Scene_Music::start() {
    if (auto* audio = Audio_Controller::Instance) audio->ChangeMusic(track);
}

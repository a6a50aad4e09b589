/*
 * Drives a progress bar by time alone, not by real loading work. Starting launches a routine that
 * steps the fill and, at the end, hides the panel and handles a stored request for the store. The
 * spinner turns separately in each update.
 */
#include "ScriptsContainer/LoadingScreen.h"

#include "ScriptsContainer/Animations/StorePanelAnimScript.h"
#include "platform/engine/Application.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

SLUICE_DESCRIBE(LoadingScreen) {
    d.field("loadingImage", &LoadingScreen::loadingImage);
    d.field("rotatingImage", &LoadingScreen::rotatingImage);
    d.field("fillDuration", &LoadingScreen::fillDuration);
    d.field("chunkCount", &LoadingScreen::chunkCount);
    d.field("rotationSpeed", &LoadingScreen::rotationSpeed);
    d.field("chunkTime", &LoadingScreen::chunkTime);
}

void LoadingScreen::start() {
    chunkTime = fillDuration / static_cast<float>(chunkCount);
    // The routine reads myScene only after its waits, so the lookup may follow this line.
    startRoutine(FillImageInChunks());
    myScene = nullptr;
    for (sluice::Scene* scene : sluice::Application::current().scenes().loadedScenes())
        if (scene->name() == "Preparing") myScene = scene;
}

void LoadingScreen::update() {
    if (auto* spinner = rotatingImage.get()) {
        auto& o = spinner->object();
        o.setLocalRotation(o.localRotation() - rotationSpeed * sluice::Time::deltaTime());
    }
}

sluice::Routine LoadingScreen::FillImageInChunks() {
    // Both ends count: with 20 chunks over 3 s, 21 steps of 0.15 s take about 3.15 s, and step 5
    // shows 0.25.
    for (int i = 0; i <= chunkCount; ++i) {
        if (auto* bar = loadingImage.get()) bar->setFillAmount(static_cast<float>(i) / static_cast<float>(chunkCount));
        co_await sluice::WaitForSeconds{chunkTime};
    }
    auto& scenes = sluice::Application::current().scenes();
    if (scenes.activeScene() != myScene) object().setActive(false);

    auto& prefs = sluice::Prefs::instance();
    // Resetting the key before opening makes the request work once; otherwise the next loading
    // panel would open the store again.
    if (prefs.getString("Required_Panel_Key", "Home") == "Store") {
        prefs.setString("Required_Panel_Key", "Home");
        // The store panel waits switched off until it is opened, so look among inactive objects too.
        if (auto* store = scenes.findComponent<StorePanelAnimScript>(true)) store->PanelFadeIn();
    }
}

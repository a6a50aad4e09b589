/*
 * Starts a routine with the scene that waits 4 seconds and then loads scene 1; Buffering() stands
 * apart from it and sets the target frame rate.
 */
#include "ScriptsContainer/Preparing.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

SLUICE_DESCRIBE(Preparing) { d.op("Buffering", &Preparing::Buffering); }

void Preparing::start() { startRoutine(StartMission()); }

void Preparing::Buffering() { sluice::Time::setTargetFrameRate(60); }

sluice::Routine Preparing::StartMission() {
    sluice::Log::write("Start mission function called!");
    co_await sluice::WaitForSeconds{4};
    sluice::Log::write("Load Level!");
    sluice::Application::current().scenes().loadScene(1);
}

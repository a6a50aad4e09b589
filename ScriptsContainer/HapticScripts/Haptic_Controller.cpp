/*
 * Passes light, medium and heavy buzzes to the device while _vibration is 1. The stored preference
 * is read once, in start, so a later change to it has no effect here until _vibration is set as
 * well.
 */
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/sdk/Haptics.h"

SLUICE_DESCRIBE(Haptic_Controller) {
    d.field("_vibration", &Haptic_Controller::_vibration);
    d.op("LightHaptic", &Haptic_Controller::LightHaptic);
    d.op("MediumHaptic", &Haptic_Controller::MediumHaptic);
    d.op("HeavyHaptic", &Haptic_Controller::HeavyHaptic);
}

void Haptic_Controller::awake() {
    // The first controller survives scene changes, so a copy arriving with a reloaded scene
    // removes itself and leaves Instance alone.
    if (Instance && Instance != this) {
        object().destroy();
        return;
    }
    Instance = this;
    sluice::Application::current().scenes().makePersistent(object());
}

// A player who never touched the switch gets vibration.
void Haptic_Controller::start() { _vibration = sluice::Prefs::instance().getInt("Vibration", 1); }

void Haptic_Controller::onDestroy() {
    // A discarded duplicate also ends here and must not clear the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

void Haptic_Controller::LightHaptic() {
    if (_vibration == 1) sluice::Haptics::light();
}

void Haptic_Controller::MediumHaptic() {
    if (_vibration != 1) return;
    sluice::Haptics::medium();
    sluice::Log::write("medium haptic called");
}

void Haptic_Controller::HeavyHaptic() {
    if (_vibration == 1) sluice::Haptics::heavy();
}

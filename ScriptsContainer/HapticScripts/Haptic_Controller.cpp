#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"

SLUICE_DESCRIBE(Haptic_Controller) {
    d.field("_vibration", &Haptic_Controller::_vibration);
    d.op("LightHaptic", &Haptic_Controller::LightHaptic);
    d.op("MediumHaptic", &Haptic_Controller::MediumHaptic);
    d.op("HeavyHaptic", &Haptic_Controller::HeavyHaptic);
}

void Haptic_Controller::awake() {
    if (!Instance) Instance = this;
}
void Haptic_Controller::start() {}
void Haptic_Controller::onDestroy() {
    if (Instance == this) Instance = nullptr;
}
void Haptic_Controller::LightHaptic() {}
void Haptic_Controller::MediumHaptic() {}
void Haptic_Controller::HeavyHaptic() {}

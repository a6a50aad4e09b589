#pragma once
// The calls the game's scripts make into the persistent services. Each one is skipped when the
// scene lacks that service (a test level, a scene without sound).
#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "platform/physics/PhysicsWorld.h"

namespace ServiceCalls {

/// Plays one of the audio controller's named clips at full volume.
inline void play(sluice::SoundRef Audio_Controller::*clip) {
    if (auto* audio = Audio_Controller::Instance) audio->PerformAudio(audio->*clip);
}

inline void mediumHaptic() {
    if (auto* haptic = Haptic_Controller::Instance) haptic->MediumHaptic();
}

/// Switches off collisions between two layers, by name.
inline void switchOff(const char* a, const char* b) {
    if (auto* world = sluice::PhysicsWorld::find()) world->ignoreLayerCollision(a, b);
}

}  // namespace ServiceCalls

/*
 * Turns each enabling into a delayed call by name that deactivates the object.
 */
#include "ScriptsContainer/Loadingoff.h"

#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(Loadingoff) { d.op("Deactivateit", &Loadingoff::Deactivateit); }

void Loadingoff::onEnable() { invoke("Deactivateit", 2); }

void Loadingoff::Deactivateit() { object().setActive(false); }

/*
 * Collects scene objects through AddObject() and destroys them in one go in CleanAlllObjects().
 */
#include "ScriptsContainer/Missions_List.h"

SLUICE_DESCRIBE(Missions_List) {
    d.field("pooledObjects", &Missions_List::pooledObjects);
    d.op("CleanAlllObjects", &Missions_List::CleanAlllObjects);
}

void Missions_List::awake() { _instance = this; }
void Missions_List::onDestroy() {
    if (_instance == this) _instance = nullptr;
}
void Missions_List::AddObject(sluice::SceneObject* item) { pooledObjects.emplace_back(item); }
void Missions_List::CleanAlllObjects() {
    for (auto& o : pooledObjects)
        if (o) o->destroy();
    // Emptied after the destroying, so a second call finds nothing to destroy.
    pooledObjects.clear();
}

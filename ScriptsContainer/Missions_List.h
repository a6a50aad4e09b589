#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Objects to throw away when a mission is cleaned up.
class Missions_List final : public sluice::Component {
    SLUICE_COMPONENT(Missions_List)
public:
    static inline Missions_List* _instance = nullptr;

    std::vector<sluice::Ref<sluice::SceneObject>> pooledObjects;

    void awake() override;
    void onDestroy() override;

    void AddObject(sluice::SceneObject* item);
    void CleanAlllObjects();
};

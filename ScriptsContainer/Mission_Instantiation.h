#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// A heap of coins spilled around this spot when the level appears.
class Mission_Instantiation final : public sluice::Component {
    SLUICE_COMPONENT(Mission_Instantiation)
public:
    sluice::TemplateRef coin1;
    sluice::TemplateRef coin2;
    sluice::TemplateRef coin3;
    sluice::TemplateRef coin4;
    int totalCoin = 30;
    sluice::Ref<sluice::SceneObject> coinPre;

    void awake() override;

    void SpawnCoin();
};

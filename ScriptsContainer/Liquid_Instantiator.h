#pragma once
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

/// A pool of water or lava: on its first frame it drops `sizeOfLiquid` copies of `DropObject`
/// around itself, all with the same push, and a lava pool starts the lava loop.
class Liquid_Instantiator final : public sluice::Component {
    SLUICE_COMPONENT(Liquid_Instantiator)
public:
    sluice::TemplateRef DropObject;
    int sizeOfLiquid = 0;
    std::vector<sluice::Ref<sluice::SceneObject>> WaterDropsObjects;
    float size = 0.45f;
    sluice::Vec2 initSpeed{1, -1.8f};
    bool lava = false;

    void start() override;
};

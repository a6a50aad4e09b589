#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"

namespace sluice {
class Scene;
}

/// The loading panel: a bar that fills in steps and a spinning image. Outside the boot scene it
/// hides itself once full, and opens the store when the play scene asked for it.
class LoadingScreen final : public sluice::Component {
    SLUICE_COMPONENT(LoadingScreen)
public:
    sluice::Ref<sluice::Image> loadingImage;
    /// Optional.
    sluice::Ref<sluice::Image> rotatingImage;
    float fillDuration = 3;
    int chunkCount = 20;
    /// Degrees per second, clockwise.
    float rotationSpeed = 200;
    float chunkTime = 0;
    /// The boot scene, when this panel is in it.
    sluice::Scene* myScene = nullptr;

    void start() override;
    void update() override;

    sluice::Routine FillImageInChunks();
};

#pragma once
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// The tune of the scene it sits in: asks the audio player for it when the scene starts.
class Scene_Music final : public sluice::Component {
    SLUICE_COMPONENT(Scene_Music)
public:
    sluice::SoundRef track;

    void start() override;
};

#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// The store's coin packs, each earned by watching a number of rewarded videos.
class store final : public sluice::Component {
    SLUICE_COMPONENT(store)
public:
    static inline store* instance = nullptr;

    // A pack asked for a video and its reward is still owed.
    bool get2k = false, get4k = false, get6k = false, get8k = false, get10k = false, get12k = false;

    void onDestroy() override;

    // One watched video towards a pack; grants its coins when the count is reached.
    void Give2k();
    void Give4k();
    void Give6k();
    void Give8k();
    void Give10k();
    void Give12k();
};

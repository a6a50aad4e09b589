#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

class Player;

/// Finds the hero once so coins and goblins can reach him.
class Mission_Script final : public sluice::Component {
    SLUICE_COMPONENT(Mission_Script)
public:
    static inline Mission_Script* _instance = nullptr;

    sluice::Ref<Player> player;
    bool playerSelected = false;

    void awake() override;
    void update() override;
    void onDestroy() override;
};

#pragma once
#include <cstdint>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody.h"

/// The princess. Stands still and waits for the hero; lava, or a weight, rock or saw falling on
/// her, kills her and fails the mission.
class Queen final : public sluice::Component {
    SLUICE_COMPONENT(Queen)
public:
    enum PlayerState : std::int32_t { STATIC = 0, RUN = 1, KNEEL = 2, INACTIVE = 3, SPRINT = 4, SUCCEED = 5 };

    sluice::Ref<sluice::SkeletonAnimation> boneStructure;
    sluice::Ref<sluice::Rigidbody> playerRB;
    /// The flames copied onto her when lava takes her.
    sluice::TemplateRef flameVisual;
    PlayerState queenjStatus = STATIC;
    bool missionSucceeded = false;
    bool isDied = false;

    void ToggleQueenStatus(PlayerState newState);
    /// The hero has reached her: she greets him.
    void Greet();
    void PlayHurt();

    void start() override;
    void onContactBegin(const sluice::Contact& contact) override;
};

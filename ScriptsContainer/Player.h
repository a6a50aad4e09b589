#pragma once
#include <cstdint>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

/// The hero. Picks his goal (chest, coin or princess) when the level starts, checks twice a
/// second whether the way to it, or to a sword at his height, is open, then walks there by
/// himself, turning back at walls and waiting at closed gates (pins). Touching things decides his fate: goal, sword,
/// goblin, lava, saw or toxic cloud.
class Player final : public sluice::Component {
    SLUICE_COMPONENT(Player)
public:
    enum PlayerState : std::int32_t { STATIC = 0, KNEEL = 1, RUN = 2, INACTIVE = 3, SPRINT = 4, BATTLE = 5, SUCCEED = 6 };

    sluice::Ref<sluice::SkeletonAnimation> boneStructure;
    sluice::Ref<sluice::Rigidbody> playerRB;
    float sensitivity = 15;
    PlayerState playerStatus = STATIC;
    bool missionSucceeded = false;
    bool goalAchieved = false;
    sluice::Ref<sluice::SceneObject> flameVisual;
    sluice::Ref<sluice::SceneObject> queen;
    sluice::Ref<sluice::SceneObject> currencyToken;
    sluice::Ref<sluice::SceneObject> goalToAchieve;
    sluice::Ref<sluice::SceneObject> bigKnife;
    sluice::Ref<sluice::SceneObject> giftBox;
    float relocatingOnFloor = 0;
    sluice::RaycastHit raycastHit;
    bool playerActive = false;
    bool weaponized = false;

    void TogglePlayerStatus(PlayerState newState);
    void LookForAchievingGoal();
    void LookForBigKnife();
    void PlayHurt();
    sluice::Routine Battle();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onContactBegin(const sluice::Contact& contact) override;
    void onContactPersist(const sluice::Contact& contact) override;

private:
    /// True when a wall or pin stands `ahead` of him in `direction` (-1 left, +1 right),
    /// `length` long, at knee height. Keeps what it found in `raycastHit`.
    bool BlockedAhead(float direction, float ahead, float length);
    void LoseTry();
    void Die();
    /// Touching a coin, chest or princess: the mission is won.
    void Reach(sluice::SceneObject& goal);
    /// The coin, chest or princess just beyond the drop that holds him up, with nothing but
    /// water between; nullptr when there is none or he is not held up.
    sluice::SceneObject* GoalBeyondWater(const sluice::Contact& contact);
    /// How far past his body water may keep him from a goal: a couple of drops of a pool.
    static constexpr float kReachThroughWater = 0.5f;
    /// Walking slower than this (units a second; he walks at about 2), he is held up.
    static constexpr float kStalledSpeed = 0.25f;
};

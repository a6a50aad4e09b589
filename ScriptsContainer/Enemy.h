#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Rigidbody.h"

/// A goblin. Looks twice a second for the hero and the princess at its own height and walks at
/// whichever it sees (the princess first); reaching her kills her and fails the mission. Lava,
/// saws, toxic clouds, things falling on it and an armed hero kill it. In a goblin level the
/// last goblin's death wins the mission.
class Enemy final : public sluice::Component {
    SLUICE_COMPONENT(Enemy)
public:
    enum EnemyCategory : std::int32_t { BAREHAND = 0, BIG_KNIFE = 1, ARCHERY = 2 };
    enum PlayerState : std::int32_t { STATIC = 0, RUN = 1, SPRINT = 2, KNEEL = 3, SUCCEED = 4, BATTLE = 5, INACTIVE = 6 };

    sluice::Ref<sluice::SkeletonAnimation> boneStructure;
    sluice::Ref<sluice::Rigidbody> playerRB;
    float sensitivity = 25;
    PlayerState enemyStatus = STATIC;
    bool missionSucceeded = false;
    sluice::Ref<sluice::SceneObject> flameVisual;
    sluice::Ref<sluice::SceneObject> queen;
    sluice::Ref<sluice::SceneObject> player;
    float runningOnFloor = 0;
    bool grounded = false;
    EnemyCategory selectedCategory = BAREHAND;
    bool active = false;

    void ToggleEnemyStatus(PlayerState newState);
    void LookForTheGoal();
    /// True when a wall or pin stands between this goblin and `target`.
    bool ExamineTheGoalGot(sluice::SceneObject& target);
    void DecreaseHealth();
    void PlayHurt();
    sluice::Routine DecreaseHealthRoutine();
    sluice::Routine FinishThisMission();

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onContactBegin(const sluice::Contact& contact) override;
    void onContactPersist(const sluice::Contact& contact) override;

private:
    void Die();
    void LetThrough();
    /// Wins a goblin level once the last goblin is down; `haptic` pulses just before the win.
    void CheckGoblinLevel(bool haptic = false);
    void AimAt(sluice::SceneObject* target);
    /// True the first time a way-point is felt after the goblin was clear of it.
    bool FirstTouchOf(sluice::SceneObject& mark);
    /// The physics step a touch was last felt from a way-point still near.
    void Touching(sluice::SceneObject& mark);

    // The goblin's box and his feet each touch a way-point, one after the other or in the same
    // step: it is one touch, and it turns him once.
    std::vector<std::pair<sluice::Ref<sluice::SceneObject>, long>> marksTouched_;

    bool growled_ = false;
};

/*
 * Walks the hero to a goal under physics and decides the mission by what he touches. Two repeating
 * checks, LookForAchievingGoal() and LookForBigKnife(), set a direction in relocatingOnFloor (-1
 * left, 0 stand, 1 right), and fixedUpdate() turns it into facing, animation and force. Contacts
 * arm him, start the fight routine, win through Reach() or lose, mostly through Die().
 * Game_App_Controller holds the shared outcome; once missionDecided() is true, the goal check, the
 * walk and new contacts stop. playerActive is true once he has lost, missionSucceeded once he has
 * reached a goal.
 */
#include "ScriptsContainer/Player.h"

#include <cmath>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "ScriptsContainer/Currency_Tokens.h"
#include "ScriptsContainer/Enemy.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "ScriptsContainer/Queen.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/engine/Application.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

using sluice::Ref;
using sluice::SceneObject;
using sluice::Vec2;

SLUICE_DESCRIBE(Player) {
    d.field("boneStructure", &Player::boneStructure);
    d.field("playerRB", &Player::playerRB);
    d.field("sensitivity", &Player::sensitivity);
    d.enumField("playerStatus", &Player::playerStatus,
                {{"STATIC", Player::STATIC}, {"KNEEL", Player::KNEEL}, {"RUN", Player::RUN}, {"INACTIVE", Player::INACTIVE},
                 {"SPRINT", Player::SPRINT}, {"BATTLE", Player::BATTLE}, {"SUCCEED", Player::SUCCEED}});
    d.field("missionSucceeded", &Player::missionSucceeded);
    d.field("goalAchieved", &Player::goalAchieved);
    d.field("flameVisual", &Player::flameVisual);
    d.field("queen", &Player::queen);
    d.field("currencyToken", &Player::currencyToken);
    d.field("goalToAchieve", &Player::goalToAchieve);
    d.field("bigKnife", &Player::bigKnife);
    d.field("giftBox", &Player::giftBox);
    d.field("relocatingOnFloor", &Player::relocatingOnFloor);
    d.field("playerActive", &Player::playerActive);
    d.field("weaponized", &Player::weaponized);
    // invokeRepeating() and invoke() below take these same names as strings, so the spellings have
    // to change together.
    d.op("LookForAchievingGoal", &Player::LookForAchievingGoal);
    d.op("LookForBigKnife", &Player::LookForBigKnife);
    d.op("PlayHurt", &Player::PlayHurt);
}

namespace {

// Without a controller the mission counts as undecided, and he carries on.
bool missionDecided() {
    auto* gac = Game_App_Controller::instance;
    return gac && (gac->missionFinished || gac->missionSuccessful);
}

// A goal that was taken or burnt is gone even before the end of its frame.
SceneObject* alive(const Ref<SceneObject>& r) {
    SceneObject* o = r.get();
    return o && !o->destroyPending() ? o : nullptr;
}

// An object without Currency_Tokens never counts as on the floor, so he does not set out for a
// coin or chest that lacks it.
bool onFloor(SceneObject& o) {
    auto* token = o.getComponent<Currency_Tokens>();
    return token && token->onFloor;
}

using ServiceCalls::mediumHaptic;
using ServiceCalls::play;
using ServiceCalls::switchOff;

}  // namespace

void Player::awake() {
    playerRB.reset(getComponent<sluice::Rigidbody>());
    // The order of the children matters: index 1 has to be the skeleton and index 3 the flame.
    SceneObject* skeleton = object().child(1);
    boneStructure.reset(skeleton ? skeleton->getComponent<sluice::SkeletonAnimation>() : nullptr);
    flameVisual.reset(object().child(3));
    weaponized = false;
    goalAchieved = false;
}

void Player::start() {
    if (boneStructure) boneStructure->setAnimation(0, "idle", true);
    // A goal that is already set skips all four lookups, the sword included; those references then
    // keep what they held.
    if (!goalToAchieve) {
        auto& scenes = sluice::Application::current().scenes();
        currencyToken.reset(scenes.findWithTag("Coin"));
        bigKnife.reset(scenes.findWithTag("Sword"));
        queen.reset(scenes.findWithTag("Princess"));
        giftBox.reset(scenes.findWithTag("Chest"));
        // A chest beats a coin, a coin beats the princess.
        if (queen) goalToAchieve = queen;
        if (currencyToken) goalToAchieve = currencyToken;
        if (giftBox) goalToAchieve = giftBox;
    }
    // The first look comes after 2 seconds, then one every half second, so a way that opens is
    // noticed up to 0.5 s later.
    invokeRepeating("LookForAchievingGoal", 2, 0.5f);
    invokeRepeating("LookForBigKnife", 2, 0.5f);
}

void Player::TogglePlayerStatus(PlayerState newState) {
    // fixedUpdate() calls this at every step of the walk; without the early return the animation
    // would start over each time.
    if (newState == playerStatus) return;
    playerStatus = newState;
    const char* name = nullptr;
    bool loop = true;
    switch (newState) {
        case STATIC: name = weaponized ? "idle_sword" : "idle"; break;
        case RUN: name = weaponized ? "run_sword" : "run"; break;
        case INACTIVE:
            name = weaponized ? "lose_sword" : "lose";
            // The armed animation loops, the plain one plays once.
            loop = weaponized;
            break;
        case BATTLE: name = "kill_sword"; break;
        case SUCCEED: name = weaponized ? "win_sword" : "win"; break;
        // These two change the status but leave the current animation running.
        case KNEEL:
        case SPRINT: return;
    }
    if (boneStructure) boneStructure->setAnimation(0, name, loop);
}

bool Player::BlockedAhead(float direction, float ahead, float length) {
    Vec2 pos = object().position();
    // The ray starts `ahead` of him and half a unit above his position: at x = 3, going left with
    // 0.35 and 0.5, it covers 2.65 to 2.15. Each call overwrites raycastHit, so a caller has to
    // read it before the next call.
    raycastHit = sluice::PhysicsWorld::current().raycast({pos.x + ahead * direction, pos.y + 0.5f}, {direction, 0}, length,
                                                         sluice::Layers::mask({"Static"}));
    if (!raycastHit) return false;
    const std::string& tag = raycastHit.object->tag();
    // Anything else on the layer counts as free, though raycastHit still holds it.
    return tag == "Ground" || tag == "Pin";
}

void Player::LookForAchievingGoal() {
    if (missionDecided()) return;
    SceneObject* goal = alive(goalToAchieve);
    if (!goal) return;
    Vec2 me = object().position(), there = goal->position();
    const std::string& tag = goal->tag();
    // The way that matters is the way to the goal, whichever way he happens to face.
    float towards = there.x > me.x ? 1.0f : there.x < me.x ? -1.0f : -object().localScale().x;
    // A failed check returns without touching the direction, so a hero already on his way walks on
    // as before.
    if (tag == "Coin") {
        bool open = !BlockedAhead(towards, 0.35f, 0.5f);
        if (!(open && onFloor(*goal) && me.y >= there.y)) return;
    } else if (tag == "Princess") {
        // Depth counts in the distance. She gets no floor test as coins and chests do, only
        // nearness and a height below -2.
        float dz = object().z() - goal->z();
        float distance = std::sqrt((me - there).lengthSquared() + dz * dz);
        if (!(distance < 3 && there.y < -2 && !BlockedAhead(towards, 0.35f, 0.5f))) return;
    } else if (tag == "Chest") {
        // Half a unit of tolerance: standing at 1.0 he may go for a chest at 1.4, while a coin at
        // that height would be refused.
        if (!(onFloor(*goal) && me.y >= there.y - 0.5f)) return;
        if (BlockedAhead(towards, 0.35f, 0.5f)) return;
    } else {
        return;
    }
    // Means that the way is open and he sets out, not that he has arrived. After awake() nothing
    // in this class clears it, so he goes on reacting to walls and gates.
    goalAchieved = true;
    relocatingOnFloor = me.x > there.x ? -1.0f : 1.0f;
}

// Heights less than 0.5 apart are enough, such as 0.9 and 1.3. Walls are not tested here;
// fixedUpdate() deals with them on the way.
void Player::LookForBigKnife() {
    SceneObject* sword = alive(bigKnife);
    if (!sword) return;
    Vec2 me = object().position(), there = sword->position();
    if (std::fabs(me.y - there.y) < 0.5f) {
        relocatingOnFloor = me.x > there.x ? -1.0f : 1.0f;
        goalAchieved = true;
    }
}

void Player::fixedUpdate() {
    // A fight has to stop the walk as well, or the toggle below would replace the kill animation
    // with run or idle before Battle() is done.
    if (missionDecided() || missionSucceeded || playerActive || playerStatus == BATTLE) return;
    // Scale 1 faces left and -1 right, hence the minus. The ray covers only 0.3 to 0.4 ahead, so
    // he reacts when he is almost touching, and raycastHit is read straight afterwards.
    if (BlockedAhead(-object().localScale().x, 0.3f, 0.1f) && goalAchieved) {
        // A shut gate: he waits at it, and the goal check sends him on once it is pulled.
        // A wall turns him back.
        if (raycastHit.object->tag() == "Pin") relocatingOnFloor = 0;
        else relocatingOnFloor = relocatingOnFloor == 1 ? -1.0f : 1.0f;
    }
    // At 0 he keeps his facing, so the next ray still points at the gate he waits for.
    if (relocatingOnFloor < 0) object().setLocalScale({1, 1});
    else if (relocatingOnFloor > 0) object().setLocalScale({-1, 1});
    TogglePlayerStatus(relocatingOnFloor != 0 ? RUN : STATIC);
    if (playerRB) playerRB->addForce({relocatingOnFloor * sensitivity, 0});
}

void Player::LoseTry() {
    auto* gac = Game_App_Controller::instance;
    if (!gac) return;
    // The count stops at 0; the menu is given it even when it did not change.
    if (gac->_triesToPlay > 0) gac->_triesToPlay--;
    if (auto* menus = In_Mission_Menus_Manager::_instance) menus->ChangeTriesInMission(gac->_triesToPlay);
}

// Marks him as lost and plays the effects only. Each caller decides whether a try is taken and
// calls MissionFinished() itself.
void Player::Die() {
    playerActive = true;
    TogglePlayerStatus(INACTIVE);
    play(&Audio_Controller::_hurtSound);
    mediumHaptic();
}

void Player::onContactBegin(const sluice::Contact& contact) {
    if (missionDecided() || !contact.other) return;
    SceneObject& other = *contact.other;
    const std::string& tag = other.tag();
    auto* gac = Game_App_Controller::instance;

    if (tag == "Coin" || tag == "Chest") Reach(other);
    if (tag == "Sword") {
        weaponized = true;
        // He stands until one of the repeating checks sends him on. The animation is set directly
        // because TogglePlayerStatus() returns early for a hero who is already STATIC and would
        // leave him in the unarmed idle.
        relocatingOnFloor = 0;
        if (boneStructure) boneStructure->setAnimation(0, "idle_sword", true);
        other.destroy();
    }
    if (tag == "Goblin") {
        auto* goblin = other.getComponent<Enemy>();
        if (weaponized) {
            // Turns him towards the goblin: standing to its right he gets scale 1, which faces
            // left.
            object().setLocalScale(object().position().x > other.position().x ? Vec2{1, 1} : Vec2{-1, 1});
            TogglePlayerStatus(BATTLE);
            if (goblin) goblin->DecreaseHealth();
            // DecreaseHealth() has already been called; the routine times the sound and what
            // follows the fight.
            startRoutine(Battle());
        } else {
            playerActive = true;
            if (goblin) goblin->ToggleEnemyStatus(Enemy::BATTLE);
            LoseTry();
            TogglePlayerStatus(INACTIVE);
            play(&Audio_Controller::_hurtSound);
            mediumHaptic();
            if (gac) gac->MissionFinished();
        }
    }
    if (tag == "Princess") Reach(other);
    if (tag == "Magma") {
        // He has already lost, so the sound, the flame and the failure are not repeated.
        if (playerActive) {
            switchOff("Hero", "Lava");
        } else {
            Die();
            invoke("PlayHurt", 0.6f);
            if (SceneObject* flame = flameVisual.get())
                if (auto* effect = flame->getComponent<sluice::ParticleEffect>()) effect->play();
            switchOff("Hero", "Lava");
            // Lava takes no try of its own: the failure takes the one.
            if (auto* menus = In_Mission_Menus_Manager::_instance; menus && gac) menus->ChangeTriesInMission(gac->_triesToPlay);
            if (gac) gac->MissionFinished();
        }
    }
    if (tag == "Saw" && !playerActive) {
        Die();
        LoseTry();
        if (gac) gac->MissionFinished();
    }
    // A goal already reached keeps the cloud from counting against him.
    if (tag == "ToxicCloud" && !missionSucceeded) {
        if (playerActive) {
            switchOff("Hero", "Air");
        } else {
            Die();
            switchOff("Hero", "Air");
            LoseTry();
            if (gac) gac->MissionFinished();
        }
    }
}

// missionSucceeded ends the walk in fixedUpdate() and keeps onContactPersist() from winning a
// second time. The direction is reset for the princess alone, but the flag stops him in both
// cases.
void Player::Reach(SceneObject& goal) {
    auto* gac = Game_App_Controller::instance;
    if (goal.tag() == "Princess") {
        play(&Audio_Controller::_playerReachTarget);
        mediumHaptic();
        missionSucceeded = true;
        TogglePlayerStatus(SUCCEED);
        relocatingOnFloor = 0;
        if (gac) gac->MissionSucceeded();
    } else {
        missionSucceeded = true;
        TogglePlayerStatus(SUCCEED);
        if (gac) gac->MissionSucceeded();
        play(&Audio_Controller::_currencyTokenDrop);
        mediumHaptic();
    }
}

SceneObject* Player::GoalBeyondWater(const sluice::Contact& contact) {
    Vec2 me = object().position();
    float direction = relocatingOnFloor > 0 ? 1.0f : -1.0f;
    // Held up by water at his feet, ahead of him: water he can still push along is no wedge.
    if ((contact.point.x - me.x) * direction <= 0 || contact.point.y >= me.y) return nullptr;
    // Above 0.25 along his way he is still getting forward and can reach the goal by ordinary
    // contact.
    if (!playerRB || playerRB->velocity().x * direction > kStalledSpeed) return nullptr;
    // For a drop at x = 1.3 and a hero walking right, this looks as far as 1.8.
    auto hits = sluice::PhysicsWorld::current().raycastAll(contact.point, {direction, 0}, kReachThroughWater,
                                                           sluice::Layers::collisionMask(object().layer()));
    // The first solid thing that is neither himself nor water decides: a goal is returned, while a
    // rock or wall in front of it gives nullptr. This counts on the hits coming nearest first.
    for (const auto& hit : hits) {
        if (!hit.object || hit.object == &object() || (hit.collider && hit.collider->isTrigger())) continue;
        const std::string& tag = hit.object->tag();
        if (tag == "Water") continue;
        return tag == "Coin" || tag == "Chest" || tag == "Princess" ? hit.object : nullptr;
    }
    return nullptr;
}

void Player::onContactPersist(const sluice::Contact& contact) {
    // Drops a walking hero pushes up against his goal get wedged there under his round feet and
    // hold him on the spot: with nothing but water between them, he has reached it.
    if (contact.other && contact.other->tag() == "Water" && relocatingOnFloor != 0 && !missionDecided() && !missionSucceeded &&
        !playerActive && playerStatus != BATTLE) {
        if (SceneObject* goal = GoalBeyondWater(contact)) {
            // She gets no contact of her own through the water.
            if (auto* queen = goal->getComponent<Queen>()) queen->Greet();
            Reach(*goal);
            return;
        }
    }
    // Pushes a walking hero up and over rocks.
    if (contact.other && contact.other->tag() == "Rock" && !missionSucceeded && !playerActive && relocatingOnFloor != 0 && playerRB)
        playerRB->addForce({0, 150});
}

void Player::PlayHurt() { play(&Audio_Controller::_burnLava); }

// Takes one second in all: the sound after 0.2 s, the result 0.8 s later. Both results leave
// BATTLE; with STATIC, fixedUpdate() can walk him on to the goal that is left.
sluice::Routine Player::Battle() {
    co_await sluice::WaitForSeconds{0.2f};
    play(&Audio_Controller::_bigKnife);
    co_await sluice::WaitForSeconds{0.8f};
    // Fetched after the waits, since the instance may have changed during that second.
    auto* gac = Game_App_Controller::instance;
    // With nothing else to reach, the fight itself wins the level.
    if (!alive(queen) && !alive(currencyToken) && !alive(giftBox) && !(gac && gac->missionFinished)) {
        TogglePlayerStatus(SUCCEED);
        if (gac) gac->MissionSucceeded();
    } else {
        TogglePlayerStatus(STATIC);
    }
}

/*
 * Controls a goblin that patrols or chases, attacks the princess and can be killed by hazards or
 * the hero. A repeating search and the contacts set a running direction, which each physics step
 * turns into facing, animation and force. Despite its name, `active` becomes true when the goblin
 * is out of play; it stops the movement and keeps a death from being counted twice. Every death
 * raises the shared count first and then checks whether the level is won, while reaching the
 * princess starts a delayed loss.
 */
#include "ScriptsContainer/Enemy.h"

#include <cmath>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/Mission_Script.h"
#include "ScriptsContainer/Player.h"
#include "ScriptsContainer/Queen.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/engine/Application.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

using sluice::SceneObject;
using sluice::Vec2;

// LookForTheGoal and PlayHurt are started by name, so they must stay registered under these names.
SLUICE_DESCRIBE(Enemy) {
    d.field("boneStructure", &Enemy::boneStructure);
    d.field("playerRB", &Enemy::playerRB);
    d.field("sensitivity", &Enemy::sensitivity);
    d.enumField("enemyStatus", &Enemy::enemyStatus,
                {{"STATIC", Enemy::STATIC}, {"RUN", Enemy::RUN}, {"SPRINT", Enemy::SPRINT}, {"KNEEL", Enemy::KNEEL},
                 {"SUCCEED", Enemy::SUCCEED}, {"BATTLE", Enemy::BATTLE}, {"INACTIVE", Enemy::INACTIVE}});
    d.field("missionSucceeded", &Enemy::missionSucceeded);
    d.field("flameVisual", &Enemy::flameVisual);
    d.field("queen", &Enemy::queen);
    d.field("player", &Enemy::player);
    d.field("runningOnFloor", &Enemy::runningOnFloor);
    d.field("grounded", &Enemy::grounded);
    d.enumField("selectedCategory", &Enemy::selectedCategory,
                {{"BAREHAND", Enemy::BAREHAND}, {"BIG_KNIFE", Enemy::BIG_KNIFE}, {"ARCHERY", Enemy::ARCHERY}});
    d.field("active", &Enemy::active);
    d.op("LookForTheGoal", &Enemy::LookForTheGoal);
    d.op("DecreaseHealth", &Enemy::DecreaseHealth);
    d.op("PlayHurt", &Enemy::PlayHurt);
}

namespace {

// Without a game controller the mission counts as undecided and the goblin carries on.
bool missionDecided() {
    auto* gac = Game_App_Controller::instance;
    return gac && (gac->missionFinished || gac->missionSuccessful);
}

using ServiceCalls::mediumHaptic;
using ServiceCalls::play;
using ServiceCalls::switchOff;

}  // namespace

// Depends on the order of children: the skeleton is first, the flame second. A goblin marked as
// grounded sets off to the right.
void Enemy::awake() {
    playerRB.reset(getComponent<sluice::Rigidbody>());
    SceneObject* skeleton = object().child(0);
    boneStructure.reset(skeleton ? skeleton->getComponent<sluice::SkeletonAnimation>() : nullptr);
    flameVisual.reset(object().child(1));
    if (grounded) runningOnFloor = 1;
}

void Enemy::start() {
    if (boneStructure) {
        boneStructure->setSkin(selectedCategory == ARCHERY ? "bow" : selectedCategory == BIG_KNIFE ? "sword" : "default");
        boneStructure->setAnimation(0, "idle", true);
    }
    // The first search comes after 2 s, then one every half second, so a target is noticed with a
    // small delay.
    invokeRepeating("LookForTheGoal", 2, 0.5f);
}

void Enemy::ToggleEnemyStatus(PlayerState newState) {
    // fixedUpdate calls this every step; without the early return the running animation would
    // begin again each time and never play through.
    if (newState == enemyStatus) return;
    enemyStatus = newState;
    auto set = [this](const char* name, bool loop) {
        if (boneStructure) boneStructure->setAnimation(0, name, loop);
    };
    switch (newState) {
        case STATIC: set("idle", true); break;
        case RUN: set("idle_run", true); break;
        case SUCCEED: set("win", true); break;
        case BATTLE: set("sword", false); break;
        case INACTIVE:
            set("die", false);
            play(&Audio_Controller::_enemyDeath);
            // Leaves time for the death animation, and for the burn sound that a lava death plays
            // after 0.6 s.
            object().destroy(1.5f);
            break;
        // Neither has an animation of its own here, so the previous one keeps playing.
        case SPRINT:
        case KNEEL: break;
    }
}

// True means the view is blocked: the ray covers just the stretch between the two and looks only
// at the "Static" layer.
bool Enemy::ExamineTheGoalGot(SceneObject& target) {
    Vec2 from = object().position(), to = target.position();
    return static_cast<bool>(sluice::PhysicsWorld::current().raycast(from, to - from, Vec2::distance(from, to),
                                                                     sluice::Layers::mask({"Static"})));
}

// A goblin at (4, 1) sees a target at (1, 1.3): the heights differ by 0.3, within 0.5, so with a
// clear line it turns left (-1). When the target is not seen the direction stays, so it keeps
// running the way it last chose.
void Enemy::AimAt(SceneObject* target) {
    if (!target) return;
    Vec2 me = object().position(), there = target->position();
    if (std::fabs(me.y - there.y) <= 0.5f && !ExamineTheGoalGot(*target)) {
        runningOnFloor = me.x > there.x ? -1.0f : 1.0f;
        // The growl is for the first sighting only; the chase after it is silent.
        if (!growled_) play(&Audio_Controller::_enemyInvade);
        growled_ = true;
    }
}

void Enemy::LookForTheGoal() {
    if (missionDecided()) return;
    auto& scenes = sluice::Application::current().scenes();
    // Searched by tag only while the reference is empty, then kept for the later rounds.
    if (!queen) queen.reset(scenes.findWithTag("Princess"));
    if (!player) player.reset(scenes.findWithTag("Hero"));
    // The princess is looked at last, so she wins when both are in sight.
    AimAt(player.get());
    AimAt(queen.get());
}

void Enemy::fixedUpdate() {
    // `active` matters here for the knock-back too: without it the running force would work
    // against the push.
    if (missionDecided() || missionSucceeded || active || enemyStatus == BATTLE) return;
    // Unmirrored is left and mirrored is right; at 0 the last facing stays.
    if (runningOnFloor < 0) object().setLocalScale({1, 1});
    else if (runningOnFloor > 0) object().setLocalScale({-1, 1});
    ToggleEnemyStatus(runningOnFloor != 0 ? RUN : STATIC);
    if (playerRB) playerRB->addForce({runningOnFloor * sensitivity, 0});
}

// Callers test `active` first, since this adds to the count each time it runs. The level check is
// left to them, after the count has gone up.
void Enemy::Die() {
    play(&Audio_Controller::_hurtSound);
    mediumHaptic();
    active = true;
    if (auto* gac = Game_App_Controller::instance) gac->_overallEnemiesFinished++;
    ToggleEnemyStatus(INACTIVE);
}

void Enemy::LetThrough() {
    // Crushed, it is out of the way at once: held where it fell while it plays its death, with
    // nothing to rest on, so what came down on it goes on to the floor.
    if (playerRB) {
        playerRB->setVelocity({0, 0});
        playerRB->setBodyType(sluice::Rigidbody::BodyType::Kinematic);
    }
    for (auto* collider : object().getComponents<sluice::Collider>()) collider->setEnabled(false);
}

void Enemy::CheckGoblinLevel(bool haptic) {
    auto* gac = Game_App_Controller::instance;
    auto* missions = Mission_Controller::_instance;
    if (!gac || !missions) return;
    // Missions count from 1 and the list from 0: mission 5 reads entry 4, and an index of 0
    // becomes -1 and is turned away.
    int index = missions->onGoingMissionIndex - 1;
    if (index < 0 || index >= static_cast<int>(missions->levelTypeLst.size())) return;
    if (missions->levelTypeLst[index] != Mission_Controller::GOBLIN) return;
    // Won only when the finished count matches the total, and not once the mission has already
    // been lost.
    if (gac->_overallEnemiesFinished != gac->_overAllEnemies || gac->missionFinished) return;
    if (haptic) mediumHaptic();
    gac->MissionSucceeded();
    if (SceneObject* hero = player.get())
        if (auto* p = hero->getComponent<Player>()) p->TogglePlayerStatus(Player::SUCCEED);
}

void Enemy::onContactBegin(const sluice::Contact& contact) {
    if (missionDecided() || !contact.other) return;
    SceneObject& other = *contact.other;
    const std::string& tag = other.tag();

    if (tag == "Princess") {
        play(&Audio_Controller::_queenDanger);
        mediumHaptic();
        ToggleEnemyStatus(BATTLE);
        switchOff("Hero", "Goblin");
        // Stops the run; together with the BATTLE state, which fixedUpdate skips, it stands still
        // for the attack.
        runningOnFloor = 0;
        startRoutine(FinishThisMission());
    }
    if (tag == "Magma") {
        // Only the first touch kills and counts. The lines after this block run on later touches
        // as well, so the level check there has to bear being repeated.
        if (!active) {
            play(&Audio_Controller::_hurtSound);
            mediumHaptic();
            invoke("PlayHurt", 0.6f);
            active = true;
            ToggleEnemyStatus(INACTIVE);
            if (auto* gac = Game_App_Controller::instance) gac->_overallEnemiesFinished++;
            if (SceneObject* flame = flameVisual.get())
                if (auto* effect = flame->getComponent<sluice::ParticleEffect>()) effect->play();
        }
        switchOff("Hero", "Lava");
        CheckGoblinLevel(true);
    }
    if (tag == "Saw" && !active) {
        Die();
        CheckGoblinLevel();
    }
    // Only something heavy coming down from above crushes it.
    if ((tag == "Chest" || tag == "Sword" || tag == "Rock" || tag == "Weight") && object().position().y < other.position().y && !active) {
        // Die comes before LetThrough so that the death is counted and showing by the time the
        // colliders go.
        Die();
        LetThrough();
        CheckGoblinLevel();
    }
    // Die sets `active`, so the two cases must stay joined by else; a goblin killed here would
    // otherwise pass the first test too.
    if (tag == "ToxicCloud" && active) switchOff("Hero", "Air");
    else if (tag == "ToxicCloud" && !active) {
        Die();
        switchOff("Hero", "Air");
        CheckGoblinLevel();
    }
    // Turns round once per visit to a mark. From -1 it goes to 1; from 1, or from standing at 0,
    // it goes to -1.
    if (tag == "WayPoint" && FirstTouchOf(other)) runningOnFloor = runningOnFloor == -1 ? 1.0f : -1.0f;
}

// A mark last heard at step 100 is still known at step 101 and forgotten at 102, when touching it
// counts as new. Several colliders meeting the same mark therefore give one turn instead of
// turning back and forth. Marks that no longer exist are dropped as well.
bool Enemy::FirstTouchOf(SceneObject& mark) {
    const long now = sluice::PhysicsWorld::current().steps();
    // A touch from the step before still counts: while any part of him is on a mark, it is heard
    // again every step.
    std::erase_if(marksTouched_, [now](const auto& m) { return !m.first || m.second < now - 1; });
    for (const auto& m : marksTouched_)
        if (m.first.get() == &mark) return false;
    marksTouched_.emplace_back(sluice::Ref<SceneObject>(&mark), now);
    return true;
}

// Refreshes a known mark only; adding one is up to FirstTouchOf.
void Enemy::Touching(SceneObject& mark) {
    for (auto& m : marksTouched_)
        if (m.first.get() == &mark) m.second = sluice::PhysicsWorld::current().steps();
}

void Enemy::onContactPersist(const sluice::Contact& contact) {
    if (contact.other && contact.other->tag() == "WayPoint") Touching(*contact.other);
    // An upward push while running in contact with a rock, given again for every persisting
    // contact.
    if (contact.other && contact.other->tag() == "Rock" && !missionSucceeded && !active && runningOnFloor != 0 && playerRB)
        playerRB->addForce({0, 150});
}

void Enemy::DecreaseHealth() {
    // A goblin already out of play can bump into the hero again after its knock-back; it must
    // not die (and count) a second time.
    if (active) return;
    // Out of play from the blow onwards, though the death is counted a second later in the
    // routine. Setting `active` now is what keeps a further blow or hazard in that second from
    // counting it again.
    runningOnFloor = 0;
    active = true;
    // Knocked back away from the hero's blow.
    if (playerRB) playerRB->addForce({boneStructure && boneStructure->flipX() ? 100.0f : -100.0f, 0});
    ToggleEnemyStatus(STATIC);
    startRoutine(DecreaseHealthRoutine());
}

void Enemy::PlayHurt() { play(&Audio_Controller::_burnLava); }

sluice::Routine Enemy::DecreaseHealthRoutine() {
    co_await sluice::WaitForSeconds{1};
    // A second push the same way, twice as strong, as the death animation begins.
    if (playerRB) playerRB->addForce({boneStructure && boneStructure->flipX() ? 200.0f : -200.0f, 0});
    ToggleEnemyStatus(INACTIVE);
    if (auto* gac = Game_App_Controller::instance) gac->_overallEnemiesFinished++;
    CheckGoblinLevel();
}

// The wait lets the attack be seen before the princess and the hero go down and the mission is
// lost.
sluice::Routine Enemy::FinishThisMission() {
    co_await sluice::WaitForSeconds{1};
    play(&Audio_Controller::_bigKnife);
    ToggleEnemyStatus(STATIC);
    if (queen) {
        queen.reset(sluice::Application::current().scenes().findWithTag("Princess"));
        if (SceneObject* q = queen.get())
            if (auto* princess = q->getComponent<Queen>()) princess->ToggleQueenStatus(Queen::INACTIVE);
    }
    auto* gac = Game_App_Controller::instance;
    // Checked again because the mission may have been won during the wait; the loss is then
    // dropped.
    if (gac && gac->missionSuccessful) co_return;
    if (auto* script = Mission_Script::_instance) {
        if (Player* hero = script->player.get()) {
            hero->playerActive = true;
            hero->TogglePlayerStatus(Player::INACTIVE);
        }
    }
    if (gac) gac->MissionFinished();
}

/*
 * Plays the queen's side of the mission: she idles until a contact either kills her or makes her
 * greet the hero. Lava, or a weight, rock or saw from above, sets isDied, starts the dying
 * animation and reports MissionFinished(). Greet() changes just her own state and animation; the
 * win is reported by Player, which also calls Greet() when water keeps the two from touching.
 */
#include "ScriptsContainer/Queen.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/PhysicsWorld.h"

using sluice::SceneObject;

SLUICE_DESCRIBE(Queen) {
    d.field("boneStructure", &Queen::boneStructure);
    d.field("playerRB", &Queen::playerRB);
    d.field("flameVisual", &Queen::flameVisual);
    d.enumField("queenjStatus", &Queen::queenjStatus,
                {{"STATIC", Queen::STATIC}, {"RUN", Queen::RUN}, {"KNEEL", Queen::KNEEL}, {"INACTIVE", Queen::INACTIVE},
                 {"SPRINT", Queen::SPRINT}, {"SUCCEED", Queen::SUCCEED}});
    d.field("missionSucceeded", &Queen::missionSucceeded);
    d.field("isDied", &Queen::isDied);
    d.op("PlayHurt", &Queen::PlayHurt);
}

namespace {

using ServiceCalls::mediumHaptic;
using ServiceCalls::play;
using ServiceCalls::switchOff;

}  // namespace

void Queen::start() {
    playerRB.reset(getComponent<sluice::Rigidbody>());
    // Child 0 has to be the skeleton. Without one she shows no animation, but her status still
    // changes.
    SceneObject* skeleton = object().child(0);
    boneStructure.reset(skeleton ? skeleton->getComponent<sluice::SkeletonAnimation>() : nullptr);
    if (boneStructure) boneStructure->setAnimation(0, "idle", true);
}

void Queen::ToggleQueenStatus(PlayerState newState) {
    // Keeps a repeated state from starting its animation over.
    if (newState == queenjStatus) return;
    queenjStatus = newState;
    auto set = [this](const char* name, bool loop) {
        if (boneStructure) boneStructure->setAnimation(0, name, loop);
    };
    switch (newState) {
        case STATIC: set("idle", true); break;
        case RUN: set("run", true); break;
        case INACTIVE:
            set("die(red)", false);
            sluice::Log::write("PLAY DIE");
            break;
        case SUCCEED: set("win", true); break;
        case KNEEL:
        case SPRINT: break;
    }
}

void Queen::PlayHurt() { play(&Audio_Controller::_burnLava); }

void Queen::onContactBegin(const sluice::Contact& contact) {
    auto* gac = Game_App_Controller::instance;
    // With no controller the contact still counts.
    if ((gac && (gac->missionFinished || gac->missionSuccessful)) || !contact.other) return;
    SceneObject& other = *contact.other;
    const std::string& tag = other.tag();

    if (tag == "Magma") {
        // Further lava must not repeat the sound, the flame and the failure.
        if (isDied) {
            switchOff("Hero", "Lava");
        } else {
            play(&Audio_Controller::_queenDanger);
            mediumHaptic();
            invoke("PlayHurt", 0.5f);
            isDied = true;
            ToggleQueenStatus(INACTIVE);
            // Her flame is a new object made from a template at her place, and its effect may sit
            // on a child.
            if (SceneObject* flame = sluice::Resources::instantiate(flameVisual, object().position(), object().rotation()))
                if (auto* effect = flame->getComponentInChildren<sluice::ParticleEffect>()) effect->play();
            switchOff("Hero", "Lava");
            if (gac) gac->MissionFinished();
        }
    }
    // Crushed only by what comes down on her from above.
    if ((tag == "Weight" || tag == "Rock" || tag == "Saw") && object().position().y + 0.5f < other.position().y && !isDied &&
        !(gac && gac->missionSuccessful)) {
        // With her at y = 1 the other object has to be above 1.5: at 1.6 it crushes her, at 1.4,
        // pushed against her side, it does not.
        play(&Audio_Controller::_queenDanger);
        mediumHaptic();
        isDied = true;
        ToggleQueenStatus(INACTIVE);
        if (gac) gac->MissionFinished();
    }
    if (tag == "Hero") Greet();
}

void Queen::Greet() {
    missionSucceeded = true;
    ToggleQueenStatus(SUCCEED);
}

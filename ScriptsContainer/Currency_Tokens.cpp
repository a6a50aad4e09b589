/*
 * Governs a coin or chest lying in the level: it may sparkle, notes when it has come to rest on
 * the ground, and burns up when it touches lava. Until onFloor is set, update casts a short ray
 * downwards each frame. A burn plays its sound, haptic and effect first, and then may end the
 * mission through the player and the game controller.
 */
#include "ScriptsContainer/Currency_Tokens.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "ScriptsContainer/Mission_Script.h"
#include "ScriptsContainer/Player.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

using sluice::Vec2;

SLUICE_DESCRIBE(Currency_Tokens) {
    d.field("currencyTokenPS", &Currency_Tokens::currencyTokenPS);
    d.field("lavaPS", &Currency_Tokens::lavaPS);
    d.field("onFloor", &Currency_Tokens::onFloor);
}

namespace {
constexpr int kSparkleOdds = 20;
constexpr int kSparkleDraw = 5;
constexpr float kChestProbeDrop = 0.5f;
constexpr float kFloorProbeLength = 1;
constexpr float kBurnEffectLife = 1;
}  // namespace

void Currency_Tokens::start() {
    // Roughly one token in twenty gets the sparkle, created as its child so that it moves along
    // with it.
    if (sluice::Random::range(0, kSparkleOdds) == kSparkleDraw && !currencyTokenPS.empty())
        sluice::Resources::instantiate(currencyTokenPS, object().position(), object().rotation(), &object());
    onFloor = false;
}

void Currency_Tokens::update() {
    // Once seen on the floor it stays so: a probe could change nothing any more.
    if (onFloor) return;
    auto* world = sluice::PhysicsWorld::find();
    if (!world) return;
    Vec2 origin = object().position();
    // The chest is tall: probe from near its bottom so it counts as down when it stands on the floor.
    if (object().tag() == "Chest") origin.y -= kChestProbeDrop;
    // The ray sees the Static layer and reaches 1 unit down, for a chest 1.5 units below its
    // position. A hit on something not tagged Ground leaves onFloor false, and the next frame
    // probes again.
    _floorHit = world->raycast(origin, {0, -1}, kFloorProbeLength, sluice::Layers::mask({"Static"}));
    if (_floorHit.object && _floorHit.object->tag() == "Ground") onFloor = true;
}

void Currency_Tokens::onContactBegin(const sluice::Contact& contact) {
    if (!contact.other || contact.other->tag() != "Magma") return;
    // Several drops can reach it in one step; it burns once.
    if (object().destroyPending()) return;

    if (Haptic_Controller::Instance) Haptic_Controller::Instance->MediumHaptic();
    if (auto* audio = Audio_Controller::Instance) audio->PlaySound(audio->_currencyTokensBurn, 1.0f);
    // Marks the token as pending, which is what the check above tests on further contacts. Its
    // position is still read below to place the effect.
    object().destroy();
    if (sluice::SceneObject* fx = sluice::Resources::instantiate(lavaPS, object().position(), object().rotation()))
        fx->destroy(kBurnEffectLife);

    Mission_Script* mission = Mission_Script::_instance;
    Player* hero = mission ? mission->player.get() : nullptr;
    // Without a mission or a player the token still burns; just the mission's outcome is left
    // alone.
    if (!hero) return;
    Game_App_Controller* game = Game_App_Controller::instance;
    // Losing a token counts while the player is not yet active and the mission is not won. Without
    // a game controller it is taken as not won.
    if (!hero->playerActive && !(game && game->missionSuccessful)) {
        // Set before the call below, so TogglePlayerStatus already finds it true.
        hero->playerActive = true;
        hero->TogglePlayerStatus(Player::INACTIVE);
        if (game) game->MissionFinished();
    }
}

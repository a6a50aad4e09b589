#include "ScriptsContainer/Big_Knife.h"

#include "platform/anim/ParticleEffect.h"
#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(Big_Knife) {
    d.field("_fire", &Big_Knife::_fire);
}

namespace {
constexpr float kBurnTime = 2;
}

void Big_Knife::start() { _fire.reset(object().child(1)); }

void Big_Knife::onContactBegin(const sluice::Contact& contact) {
    if (!contact.other || contact.other->tag() != "Magma") return;
    if (_fire)
        if (auto* flame = _fire->getComponent<sluice::ParticleEffect>(); flame && !flame->isPlaying()) flame->play();
    // Every drop that reaches it begins a contact: the fire starts once, the first countdown
    // decides, and it can still be picked up while it burns.
    object().destroy(kBurnTime);
}

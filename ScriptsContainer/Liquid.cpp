#include "ScriptsContainer/Liquid.h"

#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(Liquid) {
    d.field("poisonousFogg", &Liquid::poisonousFogg);
}

namespace {
constexpr float kFogLife = 3;
}

void Liquid::onContactBegin(const sluice::Contact& contact) {
    sluice::SceneObject* other = contact.other;
    if (!other) return;
    if (other->tag() == "Magma") {
        if (sluice::SceneObject* fog = sluice::Resources::instantiate(poisonousFogg, object().position(), object().rotation()))
            fog->destroy(kFogLife);
        object().destroy();
    }
    if (other->tag() == "Rock") object().destroy();
}

/*
 * Tracks water drops in a shared list filled by the constructor and emptied by the destructor,
 * while contact with lava or rock ends a drop.
 */
#include "ScriptsContainer/Liquid.h"

#include <algorithm>

#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

SLUICE_DESCRIBE(Liquid) {
    d.field("poisonousFogg", &Liquid::poisonousFogg);
}

namespace {
constexpr float kFogLife = 3;

std::vector<Liquid*>& drops() {
    static std::vector<Liquid*> all;
    return all;
}
}  // namespace

Liquid::Liquid() { drops().push_back(this); }

Liquid::~Liquid() {
    // The last entry fills the gap, so removal shifts nothing but changes the order. Removing B
    // from A, B, C leaves A, C.
    auto& all = drops();
    if (auto it = std::find(all.begin(), all.end(), this); it != all.end()) {
        *it = all.back();
        all.pop_back();
    }
}

const std::vector<Liquid*>& Liquid::all() { return drops(); }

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

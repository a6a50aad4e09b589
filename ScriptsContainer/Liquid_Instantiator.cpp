/*
 * Fills a pool once, when the component starts: each drop gets a random offset, a scale and, if it
 * has a body, a starting velocity, and is kept in a list.
 */
#include "ScriptsContainer/Liquid_Instantiator.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"

using sluice::Vec2;

SLUICE_DESCRIBE(Liquid_Instantiator) {
    d.field("DropObject", &Liquid_Instantiator::DropObject);
    d.field("sizeOfLiquid", &Liquid_Instantiator::sizeOfLiquid);
    d.field("WaterDropsObjects", &Liquid_Instantiator::WaterDropsObjects);
    d.field("size", &Liquid_Instantiator::size);
    d.field("initSpeed", &Liquid_Instantiator::initSpeed);
    d.field("lava", &Liquid_Instantiator::lava);
}

void Liquid_Instantiator::start() {
    // A negative count becomes 0 here, since converted to an unsigned size it would ask for a huge
    // list.
    WaterDropsObjects.assign(sizeOfLiquid > 0 ? sizeOfLiquid : 0, nullptr);
    Vec2 at = object().position();
    for (auto& slot : WaterDropsObjects) {
        // x first, then y: the draw order keeps seeded runs repeatable.
        float dx = sluice::Random::range(-0.25f, 0.25f);
        float dy = sluice::Random::range(-0.25f, 0.25f);
        sluice::SceneObject* drop = sluice::Resources::instantiate(DropObject, {at.x + dx, at.y + dy}, 0);
        // A failed copy leaves a null slot, so the list keeps its length and readers must check
        // entries.
        slot.reset(drop);
        if (!drop) continue;
        drop->setLocalScale({size, size});
        if (auto* body = drop->getComponent<sluice::Rigidbody>()) body->setVelocity(initSpeed);
    }
    // Runs once per pool, after the drops, even when the count is 0.
    if (lava && Audio_Controller::Instance) Audio_Controller::Instance->PerformLavaAudio(true);
}

/*
 * Drops totalCoin randomly chosen coins near this object's position as soon as it awakes; awake()
 * does nothing but call SpawnCoin(), which is also registered by name as an op.
 */
#include "ScriptsContainer/Mission_Instantiation.h"

#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"

SLUICE_DESCRIBE(Mission_Instantiation) {
    d.field("coin1", &Mission_Instantiation::coin1);
    d.field("coin2", &Mission_Instantiation::coin2);
    d.field("coin3", &Mission_Instantiation::coin3);
    d.field("coin4", &Mission_Instantiation::coin4);
    d.field("totalCoin", &Mission_Instantiation::totalCoin);
    d.field("coinPre", &Mission_Instantiation::coinPre);
    d.op("SpawnCoin", &Mission_Instantiation::SpawnCoin);
}

void Mission_Instantiation::awake() { SpawnCoin(); }

void Mission_Instantiation::SpawnCoin() {
    using sluice::Random;
    if (totalCoin <= 0) return;
    for (int n = 0; n < totalCoin; ++n) {
        // 30 % coin1, 30 % coin2, 20 % coin4, 20 % coin3.
        int r = Random::range(0, 10);
        // The shares hold for r from 0 to 9: 0 to 2 and 3 to 5 are three values each, 6 to 7 and 8
        // to 9 two each, so r = 7 picks coin4.
        const sluice::TemplateRef& coin = r <= 2 ? coin1 : r <= 5 ? coin2 : r <= 7 ? coin4 : coin3;
        sluice::Vec2 at = object().position();
        at.x += Random::range(-0.25f, 0.25f);
        at.y += Random::range(-0.25f, 0.25f);
        coinPre = sluice::Resources::instantiate(coin, at, object().rotation());
    }
}

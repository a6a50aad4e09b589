#include "ScriptsContainer/Mission_Instantiation.h"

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
void Mission_Instantiation::SpawnCoin() {}

#include "ScriptsContainer/Mission_Navigator.h"

SLUICE_DESCRIBE(Mission_Navigator) {
    d.op("ChangeMissionObjectInformation", &Mission_Navigator::ChangeMissionObjectInformation);
    d.op("UnlockLevelOnAdReward", &Mission_Navigator::UnlockLevelOnAdReward);
}

void Mission_Navigator::ChangeMissionObjectInformation() {}
void Mission_Navigator::UnlockLevelOnAdReward() {}

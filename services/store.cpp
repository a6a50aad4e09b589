#include "services/store.h"

SLUICE_DESCRIBE(store) {
    d.op("Give2k", &store::Give2k);
    d.op("Give4k", &store::Give4k);
    d.op("Give6k", &store::Give6k);
    d.op("Give8k", &store::Give8k);
    d.op("Give10k", &store::Give10k);
    d.op("Give12k", &store::Give12k);
}

void store::onDestroy() {
    if (instance == this) instance = nullptr;
}

void store::Give2k() {}
void store::Give4k() {}
void store::Give6k() {}
void store::Give8k() {}
void store::Give10k() {}
void store::Give12k() {}

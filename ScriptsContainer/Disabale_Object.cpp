/*
 * Registers a Hide operation whose body is empty.
 */
#include "ScriptsContainer/Disabale_Object.h"

SLUICE_DESCRIBE(Disabale_Object) { d.op("Hide", &Disabale_Object::Hide); }

void Disabale_Object::Hide() {}

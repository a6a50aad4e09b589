/*
 * Loads Menus_Scene by name from start, and describes no fields.
 */
#include "services/sttng.h"

#include "platform/engine/Application.h"

SLUICE_DESCRIBE(sttng) {}

void sttng::start() { sluice::Application::current().scenes().loadScene("Menus_Scene"); }

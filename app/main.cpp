// Sluice: the window program and the headless runner.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "app/MissionChecker.h"
#include "app/MissionSolver.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/data/DataLoader.h"

namespace {
// True when the server that DISPLAY or WAYLAND_DISPLAY names answers. With no server behind
// them SDL would quietly take its offscreen driver: a window nobody sees.
bool displayAvailable() {
    // A named driver other than x11 or wayland, such as "dummy", needs no display server, so it
    // counts as available without a probe.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver && std::string(driver) != "x11" && std::string(driver) != "wayland") return true;
    // Set before the first init below: starting video also starts SDL's events, which would
    // otherwise install SDL's own SIGINT and SIGTERM handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    bool found = false;
    for (const char* name : {"wayland", "x11"}) {
        if (driver && *driver && std::string(driver) != name) continue;
        if (!std::getenv(std::string(name) == "x11" ? "DISPLAY" : "WAYLAND_DISPLAY")) continue;
        // Pins the probe to one driver, so a dead server makes the init fail instead of falling
        // back. A set SDL_VIDEODRIVER outranks this hint, but here it already equals the name.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            found = true;
            break;
        }
    }
    // Lifts the pin, so a later video init isn't tied to the last name tried.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // The failed tries leave SDL's session-bus connection open; the run ends here, so close it.
    if (!found) SDL_Quit();
    return found;
}
}  // namespace

// Modes are tried in order: help, schema, check or solve, then play. Exit codes: 2 for a bad
// command line, 3 for no display, 1 for an exception in a mode, otherwise 0 or what the loop
// returns.
int main(int argc, char** argv) {
    Options options;
    try {
        options = Options::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sluice: %s\n%s\n", e.what(), Options::usage());
        return 2;
    }
    if (options.help) {
        std::puts(Options::usage());
        return 0;
    }
    if (options.writeSchema) {
        try {
            sluice::DataLoader::writeSchema(*options.writeSchema);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sluice: %s\n", e.what());
            return 1;
        }
    }
    if (options.checkMission || options.solve) {
        try {
            // Solve wins when both are given. Exit code 0 means a report was printed, whatever it
            // says.
            auto report = options.solve ? MissionSolver::solve(*options.solve, options.part, options.parts,
                                                               options.samples, options.seed)
                                        : MissionChecker::check(*options.checkMission);
            std::puts(report.dump().c_str());
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sluice: %s\n", e.what());
            return 1;
        }
    }
    // Headless short-circuits the test, so no display is probed.
    if (!options.headless && !displayAvailable()) {
        std::fprintf(stderr, "sluice: no display found; run with --headless (for example --headless --seconds 5 --screenshot shot.png)\n");
        return 3;
    }
    try {
        Runner runner(options);
        runner.start();
        return runner.loop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sluice: %s\n", e.what());
        return 1;
    }
}

#include "platform/sdk/Haptics.h"

#include <SDL.h>

#include <array>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"

namespace sluice {
namespace {

// The first rumble device, opened on the first pulse and left open to the end (SDL_Quit closes
// it): the device is the process's, whichever run pulses it.
SDL_Haptic* rumbleDevice() {
    static SDL_Haptic* device = [] {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return static_cast<SDL_Haptic*>(nullptr);
        SDL_Haptic* d = SDL_HapticOpen(0);
        if (d && (SDL_HapticRumbleSupported(d) != SDL_TRUE || SDL_HapticRumbleInit(d) != 0)) {
            SDL_HapticClose(d);
            d = nullptr;
        }
        return d;
    }();
    return device;
}

// The desktop: a game pad or other rumble device.
class DesktopRumble final : public Haptics::Backend {
public:
    void pulse(Haptics::Kind kind) override {
        SDL_Haptic* device = rumbleDevice();
        if (!device) return;
        static constexpr float strength[] = {0.3f, 0.6f, 1.0f};
        static constexpr Uint32 ms[] = {20, 40, 70};
        int k = static_cast<int>(kind);
        SDL_HapticRumblePlay(device, strength[k], ms[k]);
    }
};

// The run's backend, debug switch and counts.
struct HapticState {
    std::unique_ptr<Haptics::Backend> backend = std::make_unique<DesktopRumble>();
    bool logPulses = false;
    std::array<int, 3> counts{};
};
HapticState& state() { return EngineContext::current().state<HapticState>(); }

}  // namespace

void Haptics::pulse(Kind kind) {
    auto& s = state();
    int k = static_cast<int>(kind);
    s.counts[k]++;
    if (s.logPulses) {
        static constexpr const char* names[] = {"Haptic light", "Haptic medium", "Haptic heavy"};
        Log::write(names[k]);
    }
    s.backend->pulse(kind);
}

void Haptics::setBackend(std::unique_ptr<Backend> backend) {
    state().backend = backend ? std::move(backend) : std::make_unique<DesktopRumble>();
}

void Haptics::setLogPulses(bool on) { state().logPulses = on; }

int Haptics::count(Kind kind) { return state().counts[static_cast<int>(kind)]; }

void Haptics::resetCounts() { state().counts = {}; }

}  // namespace sluice

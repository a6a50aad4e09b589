#include "platform/sdk/Haptics.h"

#include <SDL.h>

#include <array>

#include "platform/engine/Log.h"

namespace sluice {
namespace {

// The desktop: a game pad or other rumble device, opened on the first pulse.
class DesktopRumble final : public Haptics::Backend {
public:
    void pulse(Haptics::Kind kind) override {
        if (!tried_) open();
        if (!device_) return;
        static constexpr float strength[] = {0.3f, 0.6f, 1.0f};
        static constexpr Uint32 ms[] = {20, 40, 70};
        int k = static_cast<int>(kind);
        SDL_HapticRumblePlay(device_, strength[k], ms[k]);
    }

private:
    void open() {
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return;
        device_ = SDL_HapticOpen(0);
        if (device_ && (SDL_HapticRumbleSupported(device_) != SDL_TRUE || SDL_HapticRumbleInit(device_) != 0)) {
            SDL_HapticClose(device_);
            device_ = nullptr;
        }
    }
    // Left open to the end: SDL_Quit closes it.
    bool tried_ = false;
    SDL_Haptic* device_ = nullptr;
};

struct HapticState {
    std::unique_ptr<Haptics::Backend> backend = std::make_unique<DesktopRumble>();
    bool logPulses = false;
    std::array<int, 3> counts{};
};
HapticState& state() {
    static HapticState s;
    return s;
}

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

#pragma once
#include <memory>

namespace sluice {

/// Short vibration pulses for the game's feel (a pin pulled, a coin taken, the hero hurt).
/// On the desktop: a rumble on the first haptic device if there is one, else nothing; a phone
/// build plugs in its own Backend. The backend, the debug switch and the counts are the current
/// engine context's. Main thread only.
class Haptics final {
public:
    enum class Kind { Light, Medium, Heavy };

    /// What actually vibrates.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void pulse(Kind kind) = 0;
    };

    static void light() { pulse(Kind::Light); }
    static void medium() { pulse(Kind::Medium); }
    static void heavy() { pulse(Kind::Heavy); }
    static void pulse(Kind kind);

    /// Replaces the backend; nullptr goes back to the desktop rumble.
    static void setBackend(std::unique_ptr<Backend> backend);
    /// Debug setting: every pulse also goes to the log as "Haptic light|medium|heavy".
    static void setLogPulses(bool on);
    /// Pulses of that kind in this context since it opened or since the last resetCounts().
    static int count(Kind kind);
    static void resetCounts();
};

}  // namespace sluice

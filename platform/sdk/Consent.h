#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sluice {

/// The phone's consent service as the game uses it. The desktop stand-in is ConsentDesktop.
/// Every completion goes through the MainThreadQueue.
class Consent {
public:
    enum class Status { Unknown, Required, NotRequired, Obtained };
    enum class DebugGeography { Disabled, Eea, NotEea };
    struct Error {
        int code = 0;
        std::string message;
    };
    struct DebugSettings {
        DebugGeography geography = DebugGeography::Disabled;
        /// The geography acts only on these devices.
        std::vector<std::string> testDeviceHashedIds;
    };
    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
        DebugSettings debug;
    };
    /// Names a loaded form; 0 is none.
    using Form = int;
    using Done = std::function<void(std::optional<Error>)>;

    virtual ~Consent() = default;

    /// The service in use (set by the ServicesModule), or null.
    static Consent* current();
    static void setCurrent(Consent* consent);

    virtual void requestInfoUpdate(RequestParameters params, Done done) = 0;
    virtual Status status() const = 0;
    virtual bool formAvailable() const = 0;
    virtual void loadForm(std::function<void(Form form, std::optional<Error>)> done) = 0;
    /// `done` once the user dismissed the form.
    virtual void showForm(Form form, Done done) = 0;

    // Engine side (ServicesModule): once a frame, before the queue is drained.
    virtual void update() {}
};

}  // namespace sluice

#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace sluice {

/// Named game events without parameters. The desktop stand-in writes each event to the log
/// ("Analytics: <name>") and appends {"event": name, "frame": n} to analytics.jsonl in the data
/// directory; a phone build puts the real service's adapter behind `setBackend`. The folder and
/// the backend belong to the engine context.
class Analytics final {
public:
    using Backend = std::function<void(const std::string& name)>;

    static void logEvent(const std::string& name);
    /// Where the JSON-lines file goes; no file while unset.
    static void setDataDir(std::filesystem::path dir);
    static void setBackend(Backend backend);
};

}  // namespace sluice

/*
 * Passes each named event to the log, then to the backend if one is set, then to a file if a data
 * directory is set.
 */
#include "platform/sdk/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace sluice {
namespace {
struct AnalyticsState {
    std::filesystem::path dir;
    Analytics::Backend backend;
};
// Looked up anew on each call, so the folder and backend are those of the engine context current
// at that moment.
AnalyticsState& st() { return EngineContext::current().state<AnalyticsState>(); }
}  // namespace

void Analytics::setDataDir(std::filesystem::path dir) { st().dir = std::move(dir); }
void Analytics::setBackend(Backend backend) { st().backend = std::move(backend); }

void Analytics::logEvent(const std::string& name) {
    Log::write("Analytics: " + name);
    if (st().backend) st().backend(name);
    if (st().dir.empty()) return;
    // One line per event, so a crash loses at most the line being written.
    std::ofstream out(st().dir / "analytics.jsonl", std::ios::app);
    // dump() escapes line breaks inside a name, keeping one event on one line.
    out << nlohmann::json{{"event", name}, {"frame", Time::frameCount()}}.dump() << '\n';
}

}  // namespace sluice

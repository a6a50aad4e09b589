/*
 * Passes each log line to three places in turn: the lines in memory, standard output when echo is
 * on, and the sinks in the order they were added. Lines and sinks live in the current engine
 * context, while the echo switch is shared by the process.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {
struct LogState {
    std::vector<std::string> lines;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};
LogState& state() { return EngineContext::current().state<LogState>(); }
// Standard output is the process's, not a run's.
bool g_echo = true;
}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    // Dropping the older half at once keeps each write cheap on average.
    if (s.lines.size() >= 2 * kTail) s.lines.erase(s.lines.begin(), s.lines.end() - (kTail - 1));
    // When 10000 lines are stored, the trim above leaves the newest 4999, so this one makes 5000.
    s.lines.emplace_back(line);
    if (g_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

const std::vector<std::string>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
void Log::setEcho(bool on) { g_echo = on; }
int Log::addSink(Sink sink) {
    auto& s = state();
    s.sinks[s.nextSink] = std::move(sink);
    // Returns the value before the increment, so ids run 1, 2, 3 and a removed one is not reused
    // in the same context.
    return s.nextSink++;
}
void Log::removeSink(int id) { state().sinks.erase(id); }
bool Log::contains(std::string_view line) {
    const auto& l = state().lines;
    return std::find(l.begin(), l.end(), line) != l.end();
}
int Log::count(std::string_view line) {
    const auto& l = state().lines;
    return static_cast<int>(std::count(l.begin(), l.end(), line));
}

}  // namespace sluice

#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sluice {

/// The game's log: plain lines, written to standard output as they come, with the newest kept in
/// memory for tests. Every line is also handed to the sinks (a log file, a test's capture), which
/// hold the whole run. The lines and the sinks belong to the engine context, so a run's log starts
/// empty and its sinks go with it; the echo to standard output is the process's.
class Log final {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Writes one line. Never throws.
    static void write(std::string_view line);

    /// At least this many of the newest lines stay in memory (at most twice as many), so a long
    /// run does not grow without bound.
    static constexpr std::size_t kTail = 5000;

    /// The newest lines written since the last clear(); tests read them.
    static const std::vector<std::string>& lines();
    static void clear();

    /// Standard output on or off for the whole process (tests and the level tools keep it quiet).
    static void setEcho(bool on);
    /// Adds a sink; returns its id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    /// True when a line equal to `line` was written since the last clear().
    static bool contains(std::string_view line);
    /// How many lines equal to `line` were written since the last clear().
    static int count(std::string_view line);
};

}  // namespace sluice

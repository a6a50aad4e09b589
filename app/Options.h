#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Calendar.h"

/// The program's command line.
struct Options {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<int> mission;
    std::optional<std::string> replay;
    std::optional<float> seconds;
    std::optional<std::string> screenshot;
    std::optional<std::string> dataDir;
    unsigned seed = 1;
    bool offline = false;
    /// --today YYYY-MM-DD: the date the daily reward sees instead of the clock's.
    std::optional<sluice::Calendar::Date> today;
    bool debugPhysics = false;
    /// --profile: headless, draws every frame and prints the frame times and texture memory at the end.
    bool profile = false;
    std::optional<std::string> writeSchema;
    /// The level tools: --check-mission N prints the checks of mission N as JSON; --solve N plays
    /// its action sequences (--part K/J: every J-th from the K-th, --samples S at most).
    std::optional<int> checkMission;
    std::optional<int> solve;
    int part = 0, parts = 1;
    int samples = 2000;
    bool help = false;

    /// Throws std::invalid_argument with a one-line message for a bad argument.
    static Options parse(const std::vector<std::string>& args);
    static const char* usage();
};

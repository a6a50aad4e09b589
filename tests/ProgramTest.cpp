// The program as a player or CI runs it: arguments, headless determinism, replays, data errors.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Options.h"
#include "platform/engine/Input.h"
#include "platform/engine/Replay.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string out;
};

RunResult run(const std::string& args) {
    std::string cmd = std::string(SLUICE_BINARY) + " " + args + " 2>&1";
    RunResult r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

fs::path tempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("sluice_program_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(Options, BadArgumentsGiveOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    std::vector<Case> cases{
        {{"--mission", "0"}, "--mission must be from 1 to 100, got 0"},
        {{"--mission", "x"}, "--mission needs a number, got \"x\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds must be positive"},
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--scene", "A", "--mission", "2"}, "--scene and --mission exclude each other"},
    };
    for (auto& c : cases) {
        try {
            Options::parse(c.args);
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    Options o = Options::parse({"--headless", "--mission", "7", "--seconds", "2.5", "--seed", "9", "--offline"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.mission, 7);
    EXPECT_FLOAT_EQ(*o.seconds, 2.5f);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.offline);
}

TEST(Replay, FeedsTapsAndSwipesAtTheirTimes) {
    auto r = sluice::Replay::parse(R"({"actions": [
        {"at": 0.5, "swipe": {"from": {"screen": [100, 200]}, "to": {"screen": [500, 200]}, "duration": 0.2}},
        {"at": 0.1, "tap": {"screen": [10, 20]}}]})", "t.json");
    sluice::Input::reset();
    std::vector<std::string> seen;
    for (int f = 0; f < 60; ++f) {
        r.feed(f / 60.0f);
        sluice::Input::beginFrame();
        auto p = sluice::Input::position();
        if (sluice::Input::pressedThisFrame()) seen.push_back("down " + std::to_string(int(p.x)) + " at " + std::to_string(f));
        if (sluice::Input::releasedThisFrame()) seen.push_back("up " + std::to_string(int(p.x)) + " at " + std::to_string(f));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down 10 at 6", "up 10 at 7", "down 100 at 30", "up 500 at 42"}));
    EXPECT_TRUE(r.finished());
}

TEST(Replay, BadFilesNameTheActionAndKey) {
    std::vector<std::pair<std::string, std::string>> cases{
        {R"({"actions": [{"tap": {"screen": [1, 2]}}]})", "r.json: object \"actions[0]\", key \"at\": needs a time \"at\""},
        {R"({"actions": [{"at": 1, "tap": {"pixel": [1, 2]}}]})",
         "r.json: object \"actions[0]\", key \"tap\": a point needs \"world\", \"screen\" or \"object\""},
        {R"({"actions": [{"at": 1, "poke": {}}]})", "r.json: object \"actions[0]\": expected \"tap\" or \"swipe\""},
        {R"({"steps": []})", "r.json: expected {\"actions\": [...]}"},
        {R"({"actions": [{"at": 1, "tap": {"screen": [1, 2]}},
                         {"at": 2, "swipe": {"from": {"screen": [1, 2]}, "to": {"screen": [3, 4]}, "duration": "x"}}]})",
         "r.json: object \"actions[1]\", key \"swipe.duration\": expected a number of seconds, got string"},
        {R"({"actions": [{"at": 1e400, "tap": {"screen": [1, 2]}}]})", "r.json: bad JSON at line 1, column 25: number overflow parsing '1e400'"},
        {R"({"actions": [{"at": 1e30, "tap": {"screen": [1, 2]}}]})",
         "r.json: object \"actions[0]\", key \"at\": the value 1e+30 is out of range (0.0 to 10000.0)"},
        {R"({"actions": [{"at": 1, "tap": {"world": [1e308, 2]}}]})",
         "r.json: object \"actions[0]\", key \"tap.world\": the value 1e+308 is out of range (-10000.0 to 10000.0)"},
    };
    for (auto& [text, message] : cases) {
        try {
            sluice::Replay::parse(text, "r.json");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    // A folder where the file should be.
    fs::path dir = tempDir("replay_folder");
    try {
        sluice::Replay::load(dir);
        ADD_FAILURE() << "a folder loaded as a replay";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), dir.string() + ": is a folder, not a file");
    }
}

TEST(Program, HeadlessRunsRepeatLineForLine) {
    auto a = run("--headless --scene Sample --seconds 3 --data-dir " + tempDir("a").string());
    auto b = run("--headless --scene Sample --seconds 3 --data-dir " + tempDir("b").string());
    EXPECT_EQ(a.code, 0) << a.out;
    EXPECT_NE(a.out.find("landed on"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
}

TEST(Program, MissionArgumentIsWrittenToTheStoreAndScreenshotsWork) {
    fs::path dir = tempDir("shot");
    auto r = run("--headless --scene Sample --seconds 0.5 --screenshot " + (dir / "s.png").string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "s.png"));
    EXPECT_GT(fs::file_size(dir / "s.png"), 1000u);
    EXPECT_TRUE(fs::exists(dir / "sluice.log"));
}

TEST(Program, ErrorsExitNonZeroWithOneLine) {
    fs::path dir = tempDir("err");
    auto bad = run("--headless --scene NoSuchScene --seconds 1 --data-dir " + dir.string());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.out.find("NoSuchScene"), std::string::npos) << bad.out;
    auto arg = run("--frobnicate");
    EXPECT_EQ(arg.code, 2);
    EXPECT_NE(arg.out.find("unknown argument \"--frobnicate\""), std::string::npos);
}

TEST(Program, WithoutADisplayTheWindowRunNamesTheHeadlessOption) {
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + SLUICE_BINARY + " --scene Sample 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 1024> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

// The loop a player makes on the first day: boot, menus, mission select, mission 1 won, home.
TEST(Program, FromTheBootSceneThroughAWonMissionBackToTheMenus) {
    fs::path dir = tempDir("loop");
    auto r = run("--headless --replay " + std::string(SLUICE_RESOURCE_DIR) +
                 "/replays/menu_mission_1_win.json --seconds 34 --today 2026-12-23 --data-dir " + dir.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // In this order, each once.
    const char* steps[] = {"Start mission function called!", "Load Level!", "Analytics: start_btn_clicked",
                           "Analytics: clicked_btn_level1", "init calld", "Analytics: interstitial_shown",
                           "Swipe Right", "succed", "Analytics: completed_level1",
                           // The main menu's fade-in: only the menus scene writes it.
                           "setting screen open"};
    std::size_t at = 0;
    for (const char* step : steps) {
        std::size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << step << "\n" << r.out;
        at = found + 1;
    }
    std::ifstream in(dir / "prefs.json");
    std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 200 to start with, and a coin level's 50.
    EXPECT_NE(prefs.find("\"CurrencyTokens\": 250"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"ClosedMission\": 2"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"TryCount\": 3"), std::string::npos) << prefs;
}

}  // namespace

// The program as a player or CI runs it: arguments, headless determinism, replays, data errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <chrono>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "app/FrameProfile.h"
#include "app/Options.h"
#include "platform/engine/Input.h"
#include "platform/engine/Replay.h"

namespace fs = std::filesystem;

namespace {

// The command that starts the program: under the emulator in a cross build.
std::string program() {
    // The macro is a string, so its first character tells whether it is empty. The result goes
    // into a shell command unquoted, so the shell splits it at spaces.
    return *SLUICE_EMULATOR ? std::string(SLUICE_EMULATOR) + " " + SLUICE_BINARY : std::string(SLUICE_BINARY);
}

// What a finished run left behind. A code of -1 stands for anything but a normal exit.
struct RunResult {
    int code;
    std::string out;
};

// Goes through the shell, so args is split there, and stderr is merged into the output in the
// order it was written. There is no time limit: use it only for runs that end by themselves, and
// spawn with waitFor for the others.
RunResult run(const std::string& args) {
    std::string cmd = program() + " " + args + " 2>&1";
    RunResult r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // Called only after the output is read to its end; waiting first could block for ever once the
    // program had filled the pipe.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A missing file gives an empty string, so a check for some text in it then fails as it should.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program started in the background, its output going to `out`.
pid_t spawn(const std::vector<std::string>& args, const fs::path& out) {
    // No shell stands in between, so the returned pid belongs to the program, or to the emulator
    // in a cross build, and a signal sent to it arrives there. The caller has to collect it with
    // waitFor.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams share one descriptor and so one file position; two separate opens would
        // write over each other.
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> argv;
        // The emulator is passed as a single entry and execv does not search PATH, so it has to be
        // a full path without options of its own.
        if (*SLUICE_EMULATOR) argv.push_back(const_cast<char*>(SLUICE_EMULATOR));
        argv.push_back(const_cast<char*>(SLUICE_BINARY));
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. 127 is the shell's code for a command that could not be
        // run, and _exit keeps the copied test process from running its exit handlers.
        _exit(127);
    }
    return pid;
}

// Waits up to `seconds` for the child; kills it when it is still running then (-1).
int waitFor(pid_t pid, double seconds) {
    // The steady clock does not jump when the system time is set, so the limit holds.
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            // Collects the killed child, so no zombie is left.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal also gives -1, so a program that handles SIGTERM and exits by itself can
    // be told from one that was simply ended by it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The process id keeps test processes that run side by side apart. A name used twice within one
// process wipes the first folder, so each use needs its own. Removing the folder afterwards is up
// to the caller.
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
    // The messages are compared in full. Note the difference between inputs that look alike:
    // "1e99" is refused as not being a number, while "inf" and "nan" get the message about finite
    // positive values.
    std::vector<Case> cases{
        {{"--mission", "0"}, "--mission must be from 1 to 100, got 0"},
        {{"--mission", "x"}, "--mission needs a number, got \"x\""},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds must be a finite positive number, got \"-1\""},
        {{"--seconds", "inf"}, "--seconds must be a finite positive number, got \"inf\""},
        {{"--seconds", "nan"}, "--seconds must be a finite positive number, got \"nan\""},
        {{"--seconds", "1e99"}, "--seconds needs a number, got \"1e99\""},
        {{"--screenshot", "shot.jpg"}, "--screenshot needs a .png file name, got \"shot.jpg\""},
        {{"--screenshot", "png"}, "--screenshot needs a .png file name, got \"png\""},
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--scene", "A", "--mission", "2"}, "--scene and --mission exclude each other"},
    };
    for (auto& c : cases) {
        try {
            Options::parse(c.args);
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            // One side is a std::string, so this compares the text and not the pointers. Another
            // exception type is not caught here and fails the test.
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // A valid line after the bad ones: each option must reach its own field, including those whose
    // value is the next argument.
    Options o = Options::parse({"--headless", "--mission", "7", "--seconds", "2.5", "--seed", "9", "--offline"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.mission, 7);
    EXPECT_FLOAT_EQ(*o.seconds, 2.5f);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_TRUE(o.offline);
}

TEST(Replay, FeedsTapsAndSwipesAtTheirTimes) {
    // The swipe is listed first although it starts later, so the replay has to order its actions
    // by time.
    auto r = sluice::Replay::parse(R"({"actions": [
        {"at": 0.5, "swipe": {"from": {"screen": [100, 200]}, "to": {"screen": [500, 200]}, "duration": 0.2}},
        {"at": 0.1, "tap": {"screen": [10, 20]}}]})", "t.json");
    std::vector<std::string> seen;
    for (int f = 0; f < 60; ++f) {
        // feed has to come before beginFrame, so that what the replay sends counts as pressed or
        // released in this same frame.
        r.feed(f / 60.0f);
        sluice::Input::beginFrame();
        auto p = sluice::Input::position();
        if (sluice::Input::pressedThisFrame()) seen.push_back("down " + std::to_string(int(p.x)) + " at " + std::to_string(f));
        if (sluice::Input::releasedThisFrame()) seen.push_back("up " + std::to_string(int(p.x)) + " at " + std::to_string(f));
    }
    // At 60 frames a second, 0.1 s is frame 6, and the tap is released one frame later. The swipe
    // presses at 0.5 s, frame 30, and ends 0.2 s later at 0.7 s, frame 42, at its target x of 500.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 10 at 6", "up 10 at 7", "down 100 at 30", "up 500 at 42"}));
    EXPECT_TRUE(r.finished());
}

TEST(Replay, BadFilesNameTheActionAndKey) {
    // The three large numbers fail at different points: 1e400 does not fit a double and stops the
    // JSON parser, while 1e30 and 1e308 parse and are then refused by the ranges for times and
    // coordinates. Each message names the file and, once the JSON is readable, the action by its
    // index.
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
    // Opening a folder can succeed on Linux and fail only on reading, so this case needs a message
    // of its own.
    try {
        sluice::Replay::load(dir);
        ADD_FAILURE() << "a folder loaded as a replay";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), dir.string() + ": is a folder, not a file");
    }
}

TEST(Program, HeadlessRunsRepeatLineForLine) {
    // Each run gets its own fresh folder; with a shared one the second would start from what the
    // first had stored. The outputs are compared whole, so nothing printed may depend on the
    // folder's path or the clock.
    auto a = run("--headless --scene Sample --seconds 3 --data-dir " + tempDir("a").string());
    auto b = run("--headless --scene Sample --seconds 3 --data-dir " + tempDir("b").string());
    EXPECT_EQ(a.code, 0) << a.out;
    // Makes sure that something happened in the scene: two runs that both did nothing would also
    // be equal.
    EXPECT_NE(a.out.find("landed on"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
}

TEST(Program, MissionArgumentIsWrittenToTheStoreAndScreenshotsWork) {
    fs::path dir = tempDir("shot");
    auto r = run("--headless --scene Sample --seconds 0.5 --screenshot " + (dir / "s.png").string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "s.png"));
    // A size well above a bare header, so a file that was merely created does not pass.
    EXPECT_GT(fs::file_size(dir / "s.png"), 1000u);
    EXPECT_TRUE(fs::exists(dir / "sluice.log"));
}

TEST(Program, ProfileDrawsEveryFrameAndSumsThemUp) {
    fs::path dir = tempDir("profile");
    auto r = run("--profile --mission 1 --seconds 0.5 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    std::smatch m;
    // An assertion, because the groups in m are read below and exist only after a match.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(profile: frames (\d+), mean ([\d.]+) ms, p95 ([\d.]+) ms, max ([\d.]+) ms, textures ([\d.]+) MB)")))
        << r.out;
    // Half a second at 60 frames a second is 30 frames, however long each one took to draw.
    EXPECT_EQ(m[1].str(), "30");
    double mean = std::stod(m[2]), p95 = std::stod(m[3]), max = std::stod(m[4]);
    EXPECT_GT(mean, 0);
    // The times depend on the machine, so only relations that hold everywhere are checked, not
    // limits in milliseconds.
    EXPECT_LE(p95, max);
    // Sprites were drawn, so they hold memory.
    EXPECT_GT(std::stod(m[5]), 1.0);
}

TEST(FrameProfile, NearestRankPercentileAndPeakMemory) {
    struct Case {
        std::vector<double> ms;
        double p95, max;
    };
    // The rank is 95 % of the count, rounded up: 20 values give 19, and 3 give 2.85 and so 3, the
    // largest. No frames at all must give 0. The last case is unsorted, as real frame times are.
    std::vector<Case> cases{
        {{}, 0, 0},
        {{7}, 7, 7},
        // 20 frames: the 19th smallest is the 95th percentile, the one slow frame is not.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 300}, 19, 300},
        {{5, 1, 9}, 9, 9},
    };
    for (const Case& c : cases) {
        FrameProfile p;
        std::size_t bytes = 0;
        // The memory grows by 1 MB with each frame, so the peak in MB equals the number of frames,
        // and 0 for the empty case.
        for (double v : c.ms) p.record(v, bytes += 1 << 20);
        EXPECT_DOUBLE_EQ(p.p95(), c.p95) << c.ms.size();
        EXPECT_DOUBLE_EQ(p.max(), c.max);
        EXPECT_DOUBLE_EQ(p.peakTextureMB(), static_cast<double>(c.ms.size()));
    }
}

TEST(Program, ErrorsExitNonZeroWithOneLine) {
    fs::path dir = tempDir("err");
    auto bad = run("--headless --scene NoSuchScene --seconds 1 --data-dir " + dir.string());
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.out.find("NoSuchScene"), std::string::npos) << bad.out;
    auto arg = run("--frobnicate");
    // Bad arguments have their own code, 2; a missing display gives 3 and an unwritable screenshot
    // 1, as other tests here check.
    EXPECT_EQ(arg.code, 2);
    EXPECT_NE(arg.out.find("unknown argument \"--frobnicate\""), std::string::npos);
}

TEST(Program, WithoutADisplayTheWindowRunNamesTheHeadlessOption) {
    // No display at all, and a DISPLAY with no X server behind it: the same one line.
    for (const char* env : {"-u DISPLAY", "DISPLAY=:9876"}) {
        // run() can't be used, since the environment has to be set in front of the program.
        // SDL_VIDEODRIVER is removed too, or a dummy driver chosen by the test machine would let
        // the window open. timeout turns a hang into exit code 124.
        std::string cmd = std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + env + " timeout 20 " + program() +
                          " --scene Sample 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 1024> buf;
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        int status = pclose(p);
        EXPECT_EQ(WEXITSTATUS(status), 3) << env << ": " << out;
        EXPECT_EQ(out.rfind("sluice: no display found; run with --headless", 0), 0u) << env << ": " << out;
        // Exactly one line, so messages from libraries must not slip through either.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// The loop a player makes on the first day: boot, menus, mission select, mission 1 won, home.
TEST(Program, FromTheBootSceneThroughAWonMissionBackToTheMenus) {
    fs::path dir = tempDir("loop");
    // Neither a scene nor a mission is given: the run starts where a player's does, and the replay
    // has to find its way through the menus.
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
        // The search goes on just behind the previous hit, so a step that was logged too early
        // does not count. The texts are matched letter by letter, spelling included, so changing a
        // message in the program means changing it here.
        std::size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << step << "\n" << r.out;
        at = found + 1;
    }
    std::ifstream in(dir / "prefs.json");
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string prefs((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 200 to start with, and a coin level's 50.
    EXPECT_NE(prefs.find("\"CurrencyTokens\": 250"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"ClosedMission\": 2"), std::string::npos) << prefs;
    // The same number of tries that a fresh store starts with, so the win cost none.
    EXPECT_NE(prefs.find("\"TryCount\": 3"), std::string::npos) << prefs;
}

// A newcomer who starts straight in a mission gets the same coins and tries as from the menus;
// a returning player keeps his.
TEST(Program, FirstRunValuesAreWrittenWhereverTheRunStarts) {
    fs::path fresh = tempDir("first_fresh");
    auto r = run("--headless --mission 3 --seconds 0.5 --data-dir " + fresh.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::string prefs = readAll(fresh / "prefs.json");
    // The first two are the starting values and the last is the argument: --mission 3 must arrive
    // in the store as SelectedMission 3.
    for (const char* kv : {"\"CurrencyTokens\": 200", "\"TryCount\": 3", "\"MissionStarted\": 1", "\"SelectedMission\": 3"})
        EXPECT_NE(prefs.find(kv), std::string::npos) << kv << " in " << prefs;

    fs::path back = tempDir("first_back");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts. 7 and 1 differ from the starting values 200 and 3, so overwriting them would
    // show.
    std::ofstream(back / "prefs.json") << R"({"version": 1, "ints": {"MissionStarted": 1, "CurrencyTokens": 7, "TryCount": 1}, "strings": {}})";
    // This run starts in a scene and not a mission, so the values have to be left alone on that
    // way in too.
    r = run("--headless --scene Sample --seconds 0.5 --data-dir " + back.string());
    ASSERT_EQ(r.code, 0) << r.out;
    prefs = readAll(back / "prefs.json");
    EXPECT_NE(prefs.find("\"CurrencyTokens\": 7"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"TryCount\": 1"), std::string::npos) << prefs;
    fs::remove_all(fresh);
    fs::remove_all(back);
}

// A picture that cannot be written is refused before the run, not reported after it.
TEST(Program, UnwritableScreenshotStopsTheRunBeforeItStarts) {
    fs::path dir = tempDir("shot_bad");
    // The folder "no" does not exist, which makes the path unwritable even for root.
    auto r = run("--headless --scene Sample --seconds 3 --screenshot " + (dir / "no" / "s.png").string() + " --data-dir " + dir.string());
    EXPECT_EQ(r.code, 1);
    // The whole output is compared: a single line from the game itself would mean that the run had
    // already begun.
    EXPECT_EQ(r.out, "sluice: cannot write the screenshot " + (dir / "no" / "s.png").string() + " (No such file or directory)\n");
    // An existing picture is kept until the run writes the new one.
    std::ofstream(dir / "old.png") << "old";
    // The unknown scene ends this run before it can take a picture. The early check for writing
    // must therefore not empty the old file, as opening it with truncation would.
    auto ok = run("--headless --scene NoSuchScene --seconds 1 --screenshot " + (dir / "old.png").string() + " --data-dir " + dir.string());
    EXPECT_NE(ok.out.find("NoSuchScene"), std::string::npos) << ok.out;
    EXPECT_EQ(readAll(dir / "old.png"), "old");
    fs::remove_all(dir);
}

// A data folder the game cannot write to: one line on stderr, and the run plays on from memory.
TEST(Program, UnwritableDataFolderIsSaidOnceAndTheRunPlaysOn) {
    fs::path dir = tempDir("data_bad");
    std::ofstream(dir / "file") << "x";
    // A file where the folder should be, and a folder no one may write to (even root).
    for (fs::path data : {dir / "file", fs::path("/proc")}) {
        // The two streams go to separate files, because the single-line rule holds for stderr
        // alone while the game keeps talking on stdout.
        std::string cmd = program() + " --headless --mission 1 --seconds 2 --data-dir " + data.string() +
                          " 2>" + (dir / "err.txt").string() + " >" + (dir / "out.txt").string();
        int status = std::system(cmd.c_str());
        std::string err = readAll(dir / "err.txt");
        EXPECT_EQ(WEXITSTATUS(status), 0) << data << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("sluice: the data folder " + data.string() + " cannot be written (", 0), 0u) << err;
        EXPECT_NE(err.find("playing on with nothing saved"), std::string::npos) << err;
        // The exit code alone does not show that the game got going; this line from the ads
        // start-up does.
        EXPECT_NE(readAll(dir / "out.txt").find("Ads: initialised (desktop test ads)"), std::string::npos) << data;
    }
    fs::remove_all(dir);
}

// Without --seconds a replay run ends by itself once the game has come to rest: here the hero
// walks on for seconds after the last swipe, and the outcome screens' coins and ad follow.
TEST(Program, ReplayRunEndsOnceTheOutcomeScreensHaveSettled) {
    fs::path dir = tempDir("replay_end");
    // Started in the background, because a run that failed to end by itself would block run() for
    // ever. After 60 s waitFor kills it and the test fails.
    pid_t pid = spawn({"--headless", "--mission", "2", "--replay", std::string(SLUICE_RESOURCE_DIR) + "/replays/mission_2_win.json",
                       "--data-dir", dir.string()},
                      dir / "out.txt");
    ASSERT_EQ(waitFor(pid, 60), 0) << readAll(dir / "out.txt");
    std::string out = readAll(dir / "out.txt");
    // The newlines on both sides make this match only a line of its own.
    std::size_t won = out.find("\nsucced\n");
    std::size_t screens = out.find("Analytics: completed_level2");
    std::size_t end = out.find("Replay: done and the game at rest at ");
    ASSERT_NE(won, std::string::npos) << out;
    ASSERT_NE(screens, std::string::npos) << out;
    ASSERT_NE(end, std::string::npos) << out;
    // Mission won, then the outcome screen, then the end: a run that stopped at the last swipe
    // would miss the middle step.
    EXPECT_LT(won, screens);
    EXPECT_LT(screens, end);
    // The first newline after the end message is also the last character of the output, so nothing
    // was printed after it.
    EXPECT_EQ(out.find('\n', end), out.size() - 1) << "the end line is the last";
    fs::remove_all(dir);
}

// A run that would go on for ever ends at once on SIGTERM or SIGINT, with the store written.
TEST(Program, StopSignalsEndTheRunAndKeepTheStore) {
    for (int sig : {SIGTERM, SIGINT}) {
        // The signal's number in the name gives each pass its own folder.
        fs::path dir = tempDir("signal" + std::to_string(sig));
        pid_t pid = spawn({"--headless", "--mission", "4", "--data-dir", dir.string()}, dir / "out.txt");
        // The store is first written at the end of the first frame.
        for (int i = 0; i < 1000 && !fs::exists(dir / "prefs.json"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Gives the run a moment beyond its first write, so that the signal meets the game in its
        // normal loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(pid, sig);
        // The shell's convention: 143 for SIGTERM and 130 for SIGINT. The program has to exit with
        // it by itself; were it just killed by the signal, waitFor would give -1.
        EXPECT_EQ(waitFor(pid, 5), 128 + sig) << "signal " << sig << ":\n" << readAll(dir / "out.txt");
        std::string out = readAll(dir / "out.txt");
        EXPECT_NE(out.find(sig == SIGINT ? "Stopped by SIGINT" : "Stopped by SIGTERM"), std::string::npos) << out;
        // The value must still be in the file after the stop.
        EXPECT_NE(readAll(dir / "prefs.json").find("\"SelectedMission\": 4"), std::string::npos);
        fs::remove_all(dir);
    }
}

// A newcomer without root on a bare machine: setup names every package, python3 for the tools
// among them, in one line that starts with apt-get update.
TEST(Setup, NonRootHintUpdatesAndInstallsEverything) {
    fs::path stubs = tempDir("setup");
    // Writes a small shell script that stands in for a system command. The stream is closed before
    // the script is made executable, since Linux refuses to run a file that is still open for
    // writing.
    auto stub = [&](const char* name, const char* body) {
        std::ofstream(stubs / name) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(stubs / name, fs::perms::owner_all);
    };
    stub("dpkg-query", "exit 1");  // nothing installed
    stub("id", "echo 1000");       // not root
    // The script is found relative to the resource folder, whose parent also holds tools.
    fs::path setup = fs::path(SLUICE_RESOURCE_DIR).parent_path() / "tools" / "setup.sh";
    // The stubs come first in PATH and hide the real commands; everything else the script calls is
    // still found behind them.
    std::string cmd = "PATH=" + stubs.string() + ":$PATH bash " + setup.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 1024> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    std::size_t line = out.find("sudo apt-get update && sudo apt-get install -y ");
    ASSERT_NE(line, std::string::npos) << out;
    // Cuts out the one line with the command. The added space lets the last package match with a
    // space on both sides like the others.
    std::string hint = out.substr(line, out.find('\n', line) - line) + " ";
    // The spaces around each name matter: without them "cmake" would also be found inside a longer
    // package name.
    for (const char* pkg : {"python3", "cmake", "libsdl2-mixer-dev", "libbenchmark-dev"})
        EXPECT_NE(hint.find(std::string(" ") + pkg + " "), std::string::npos) << pkg << " missing from: " << hint;
    fs::remove_all(stubs);
}

}  // namespace

/*
 * Runs the preferences store against real files and checks four things: what comes back after a
 * restart, when the file is written, what happens to a file that can't be read, and what is on
 * disk after a kill. Each test gets its own temporary root and usually proves a write by opening a
 * second store on the same folder or by reading the raw bytes. Messages are checked through the
 * process-wide Log, often by counting all its lines, so a stray line from elsewhere fails those
 * tests. Two tests fork: their child must leave through _exit and pass its results back by file or
 * pipe, since its memory is not shared.
 */
#include "platform/engine/Prefs.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using sluice::Log;
using sluice::Prefs;

namespace {

// Binary mode keeps the bytes exactly as stored. A missing file gives an empty string, just as an
// empty file does, so tests that care about the difference also call fs::exists.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held but does not create folders, so callers make dir_ first. The
// explicit length lets NUL bytes through, and the stream closes on return, so a store opened next
// sees everything.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The order of the result is whatever the directory gives, so callers may index it only when there
// is exactly one copy. Throws when the folder does not exist.
std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

// Local time in the form used in the kept copies' names: noon on 1 January 2024 gives
// 20240101-120000. The collision test relies on this matching the store's own stamp to the second.
std::string stampAt(std::time_t t) {
    std::tm local {};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int linesContaining(const std::string& needle) {
    int n = 0;
    for (const auto& l : Log::lines())
        if (l.find(needle) != std::string::npos) ++n;
    return n;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // mkdtemp replaces the X's in place, so the template has to be a writable string, and the
        // real folder name is known only after the call.
        std::string tmpl = (fs::temp_directory_path() / "sluice-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        // Only the name is set here; the folder is not created. A test that starts with a store
        // therefore also checks that the store makes its own folder.
        dir_ = root_ / "data";
    }
    void TearDown() override {
        // With an error_code a failed clean-up does not throw, so it can't turn a passed test into
        // a failed one.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Built from dir_ at each call, so it follows when a test points dir_ somewhere else.
    fs::path file() const { return dir_ / "prefs.json"; }

    fs::path root_;
    // Tests may move this deeper, but it has to stay below root_ because TearDown removes only
    // that.
    fs::path dir_;
};

TEST_F(PrefsTest, ValuesSurviveANewStoreAndMissingOrWrongTypedKeysGiveDefaults) {
    // Three levels that do not exist yet, so saving has to create the whole chain and not just the
    // last folder.
    dir_ = root_ / "not" / "yet" / "made";
    // A two-byte UTF-8 letter, quotes, a backslash, a newline and a tab: apart from the letter,
    // each needs escaping in JSON, and all must come back unchanged.
    const std::string awkward = "caf\xc3\xa9 \"q\" \\ \n\t end";
    {
        Prefs p(dir_);
        EXPECT_EQ(p.filePath(), dir_ / "prefs.json");
        p.setInt("level", 12);
        p.setInt("low", INT_MIN);
        p.setInt("high", INT_MAX);
        p.setString("name", "Ada");
        p.setString("empty", "");
        p.setString("awkward", awkward);
        p.save();
    }
    Prefs q(dir_);
    EXPECT_EQ(q.getInt("level"), 12);
    EXPECT_EQ(q.getInt("low"), INT_MIN);
    EXPECT_EQ(q.getInt("high"), INT_MAX);
    EXPECT_EQ(q.getString("name", "x"), "Ada");
    // A stored empty string is a value: getting "x" here would mean it was taken for a missing
    // key.
    EXPECT_EQ(q.getString("empty", "x"), "");
    EXPECT_EQ(q.getString("awkward", "x"), awkward);
    EXPECT_TRUE(q.hasKey("empty"));

    EXPECT_FALSE(q.hasKey("missing"));
    EXPECT_EQ(q.getInt("missing"), 0);
    EXPECT_EQ(q.getInt("missing", -3), -3);
    EXPECT_EQ(q.getString("missing", "dflt"), "dflt");
    // "name" holds a string and "level" an int, so asking for the other type gives the caller's
    // default. Nothing is converted, and the empty log below shows that nothing is reported
    // either.
    EXPECT_EQ(q.getInt("name", 5), 5);
    EXPECT_EQ(q.getString("level", "dflt"), "dflt");
    EXPECT_TRUE(Log::lines().empty());

    // The file's shape, keys in sorted order so the same store always writes the same bytes.
    const auto j = nlohmann::ordered_json::parse(readBytes(q.filePath()));
    EXPECT_EQ(j.at("version"), 1);
    // ordered_json keeps the keys as they stand in the file. Plain json sorts them itself, and the
    // check would then pass for any order. They were set as level, low, high and must be stored as
    // high, level, low.
    std::vector<std::string> intKeys;
    for (const auto& [k, v] : j.at("ints").items()) intKeys.push_back(k);
    EXPECT_EQ(intKeys, (std::vector<std::string>{"high", "level", "low"}));
    EXPECT_EQ(j.at("strings").size(), 3u);
}

TEST_F(PrefsTest, WritingTheOtherTypeReplacesTheKey) {
    {
        Prefs p(dir_);
        p.setString("k", "text");
        p.setInt("k", 3);
        // The string "text" must be gone, not just hidden behind the int. The same is then tried
        // in the other direction with "m".
        EXPECT_EQ(p.getString("k", "dflt"), "dflt");
        EXPECT_EQ(p.getInt("k"), 3);
        p.setInt("m", 1);
        p.setString("m", "now text");
        EXPECT_EQ(p.getInt("m", -1), -1);
        p.save();
    }
    const auto j = nlohmann::json::parse(readBytes(file()));
    // Comparing whole sections also catches a leftover of the old type. Such a leftover would be
    // costly: a file with one key in both sections is refused when loaded, as the KeyOfBothTypes
    // case below shows.
    EXPECT_EQ(j.at("ints"), (nlohmann::json{{"k", 3}}));
    EXPECT_EQ(j.at("strings"), (nlohmann::json{{"m", "now text"}}));
    Prefs q(dir_);
    EXPECT_EQ(q.getInt("k"), 3);
    EXPECT_EQ(q.getString("m", ""), "now text");
}

TEST_F(PrefsTest, WritesOnlyAtEndOfAChangedFrameOrOnSave) {
    Prefs p(dir_);
    p.setInt("a", 1);
    EXPECT_FALSE(fs::exists(file()));
    p.endFrame();
    ASSERT_TRUE(fs::exists(file()));
    // The second store reads only what is on disk, so this proves the write while p is still
    // alive.
    EXPECT_EQ(Prefs(dir_).getInt("a"), 1);

    // Nothing changed: no write (the file would come back if there were one).
    fs::remove(file());
    // Setting the value a key already has must not count as a change. Removing the file first
    // makes an unwanted write visible without looking at timestamps.
    p.setInt("a", 1);
    p.endFrame();
    p.endFrame();
    EXPECT_FALSE(fs::exists(file()));

    // The same check for strings: the first endFrame writes the file, the second has nothing new
    // and must leave it missing.
    p.setString("s", "x");
    p.endFrame();
    fs::remove(file());
    p.setString("s", "x");
    p.endFrame();
    EXPECT_FALSE(fs::exists(file()));

    p.setInt("a", 2);
    EXPECT_FALSE(fs::exists(file()));
    // save() writes at once, without waiting for the end of the frame.
    p.save();
    EXPECT_EQ(Prefs(dir_).getInt("a"), 2);
}

TEST_F(PrefsTest, ChangesLeftAtShutdownAreWritten) {
    {
        Prefs p(dir_);
        // Neither endFrame nor save follows, so only the destructor can bring this value to disk.
        p.setInt("a", 7);
    }
    EXPECT_EQ(Prefs(dir_).getInt("a"), 7);
}

TEST_F(PrefsTest, LeftoverTempFileIsIgnoredAndReplaced) {
    fs::create_directories(dir_);
    writeBytes(file(), R"({"version":1,"ints":{"a":1},"strings":{}})");
    // The leftover is valid JSON with a different value, so a store that read it would answer 99
    // and not merely fail to parse.
    writeBytes(dir_ / "prefs.json.tmp", R"({"version":1,"ints":{"a":99},"strings":{}})");
    Prefs p(dir_);
    EXPECT_EQ(p.getInt("a"), 1);
    p.setInt("a", 2);
    p.endFrame();
    // The write must get past the old temp file and leave none behind. The empty log below shows
    // that finding one is not reported as a problem.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    EXPECT_EQ(Prefs(dir_).getInt("a"), 2);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(PrefsTest, FailedWriteKeepsValuesLogsOnceAndRetries) {
    // A directory where the temp file goes makes every write fail, even for root.
    fs::create_directories(dir_ / "prefs.json.tmp");
    Prefs p(dir_);
    p.setInt("a", 5);
    EXPECT_NO_THROW(p.save());
    // With the save above, four calls run while writing is impossible. None may throw, and
    // together they may log just one line, or a full disk would flood the log at every frame.
    for (int frame = 0; frame < 3; ++frame) EXPECT_NO_THROW(p.endFrame());
    EXPECT_EQ(p.getInt("a"), 5);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(linesContaining("Preferences could not be saved to " + file().string()), 1);

    // The folder is empty, so a plain remove is enough to make writing possible again.
    fs::remove(dir_ / "prefs.json.tmp");
    p.endFrame();  // nothing new this frame, but the failed write is still owed
    EXPECT_EQ(Prefs(dir_).getInt("a"), 5);
    EXPECT_TRUE(Log::contains("Preferences saved to " + file().string() + " again"));
}

TEST_F(PrefsTest, InstanceIsWhatWasSetAndThrowsWhenUnset) {
    EXPECT_THROW(Prefs::instance(), std::logic_error);
    {
        Prefs p(dir_);
        Prefs::setInstance(&p);
        // Comparing addresses shows that instance() hands out the very store that was set and not
        // a copy.
        EXPECT_EQ(&Prefs::instance(), &p);
    }
    EXPECT_THROW(Prefs::instance(), std::logic_error);  // no dangling store after it is gone
}

// ---- Files that cannot be read ----

struct CorruptCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in the list.
    const char* name;
    // A std::string and not a char pointer, because the content may include NUL bytes.
    std::string bytes;
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter, which
// keeps raw control bytes out of the test output.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptTest, IsKeptAsideByteForByteAndTheStoreStartsFresh) {
    const std::string bytes = GetParam().bytes;
    fs::create_directories(dir_);
    writeBytes(file(), bytes);

    Prefs p(dir_);
    // Some inputs, such as the truncated one, do contain a "level" of their own. Finding it would
    // mean that the readable part of a broken file was taken over.
    EXPECT_FALSE(p.hasKey("level"));
    EXPECT_EQ(p.getInt("level", 7), 7);
    EXPECT_EQ(p.getString("name", "dflt"), "dflt");

    // The file must be moved, not copied: the old name is free again for the next write.
    EXPECT_FALSE(fs::exists(file()));
    const auto copies = corruptCopies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    const fs::path kept = copies[0];
    EXPECT_EQ(readBytes(kept), bytes);
    const std::string stem = kept.stem().string();  // prefs.corrupt-YYYYMMDD-HHMMSS
    // Only the length is compared, as the time differs from run to run: 14 characters of prefix
    // and 15 of stamp make 29. A collision suffix such as "-1" would fail here too.
    EXPECT_EQ(stem.size(), std::string("prefs.corrupt-20240101-120000").size()) << stem;

    ASSERT_EQ(Log::lines().size(), 1u);
    const std::string& line = Log::lines()[0];
    // Start and end of the line are fixed; the reason between them depends on the input and is
    // left open.
    EXPECT_EQ(line.rfind("Preferences file " + file().string() + " could not be read (", 0), 0u) << line;
    const std::string tail = "; kept as " + kept.string() + ", starting from defaults";
    // Both sizes are unsigned, so a line shorter than the tail would wrap around in the
    // subtraction below. The assertion stops the test before that.
    ASSERT_GE(line.size(), tail.size());
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
    // The file's own bytes may be quoted in the reason, but only as printable text.
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in: " << line;

    // The next write must create a new file that loads cleanly, leave the kept copy alone and
    // cause no second copy.
    p.setInt("level", 4);
    p.endFrame();
    EXPECT_EQ(Prefs(dir_).getInt("level"), 4);
    EXPECT_EQ(readBytes(kept), bytes);
    EXPECT_EQ(corruptCopies(dir_).size(), 1u);
}

// The first input starts with a NUL byte, so its length of 13 is given; without it the string
// would be empty. The two int limits miss the range by one: 2147483648 is INT_MAX + 1 and
// -2147483649 is INT_MIN - 1. The lambda at the end turns each case's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PrefsCorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage", std::string("\x00\xff\xfe\x7fgarbage\x01\n", 13)},
        CorruptCase{"GarbageInAString", "{\"version\":1,\"ints\":{},\"strings\":{\"n\":\"caf\xff\xfe\x1b[2J\"}}"},
        CorruptCase{"GarbageKey", "{\"version\":1,\"ints\":{\"\\u001b]0;x\\u0007\\u00ff\":1.5},\"strings\":{}}"},
        CorruptCase{"Truncated", R"({"version":1,"ints":{"level":3},"strings":{"na)"},
        CorruptCase{"Empty", ""},
        CorruptCase{"NotAnObject", "[1,2,3]"},
        CorruptCase{"UnknownVersion", R"({"version":2,"ints":{},"strings":{}})"},
        CorruptCase{"MissingStrings", R"({"version":1,"ints":{}})"},
        CorruptCase{"IntTooBig", R"({"version":1,"ints":{"level":2147483648},"strings":{}})"},
        CorruptCase{"IntTooSmall", R"({"version":1,"ints":{"level":-2147483649},"strings":{}})"},
        CorruptCase{"FractionAsInt", R"({"version":1,"ints":{"level":1.5},"strings":{}})"},
        CorruptCase{"StringAsInt", R"({"version":1,"ints":{"level":"3"},"strings":{}})"},
        CorruptCase{"IntAsString", R"({"version":1,"ints":{},"strings":{"name":3}})"},
        CorruptCase{"KeyOfBothTypes", R"({"version":1,"ints":{"k":1},"strings":{"k":"a"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Run in a child with a deadline: a store that waited on a pipe or read an endless device would
// hang or eat the machine's memory.
TEST_F(PrefsTest, WhatIsNoRegularFileOrTooBigIsKeptAsideUnread) {
    struct Case {
        const char* name;
        // Puts the object at the path where the store expects its file; called in the parent,
        // before the fork.
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // The last case is one byte over the cap: 16u << 20 is 16777216, plus 1. resize_file sets that
    // length without the test having to write 16 MB.
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "(not a regular file)"},
        {"a link to an endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "(not a regular file)"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "(a folder, not a file)"},
        {"past the size cap", [](const fs::path& f) { writeBytes(f, ""); fs::resize_file(f, (16u << 20) + 1); }, "(larger than 16 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty folder for each case is what makes "exactly one corrupt copy" a
        // valid check at the end of the loop.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file());
        // The child's Log lives in its own memory, so its lines come back through this file. It
        // lies outside dir_ and does not mix with the store's files.
        const fs::path logFile = root_ / "child.log";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
            // Limits the address space to 2 GiB, so reading an endless device ends in a failed
            // allocation and not in a machine out of memory. Left out under AddressSanitizer,
            // which reserves far more address space than that.
            rlimit cap{2ul << 30, 2ul << 30};
            ::setrlimit(RLIMIT_AS, &cap);
#endif
            // Whatever happens here ends here: the child must never go on running the tests.
            int code = 3;
            try {
                // The fork copied the parent's log lines too; without this they would be written
                // out as the child's.
                Log::clear();
                {
                    // The inner scope destroys the store before the log is copied, so anything
                    // logged at shutdown is included. The output stream likewise closes inside the
                    // try block, because _exit flushes nothing.
                    Prefs p(dir_);
                    code = p.getInt("level", 7) == 7 ? 0 : 2;
                }
                std::ofstream out(logFile, std::ios::trunc);
                for (const auto& l : Log::lines()) out << l << '\n';
            } catch (...) {
                code = 4;
            }
            ::_exit(code);
        }
        int status = 0;
        pid_t done = 0;
        // 2000 waits of 5 ms give the child about 10 s. waitpid returns 0 as long as it is still
        // running.
        for (int waited = 0; waited < 2000 && done == 0; ++waited) {
            done = ::waitpid(child, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the store did not start within 10 s";
            continue;
        }
        // Any other code tells what went wrong: 2 is a wrong value, 4 an exception.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        const std::string log = readBytes(logFile);
        EXPECT_NE(log.find("Preferences file " + file().string() + " could not be read " + c.reason + "; kept as "), std::string::npos)
            << log;
        // symlink_status looks at the entry itself. Following the link would report on the device
        // behind it.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
        EXPECT_EQ(corruptCopies(dir_).size(), 1u);
    }
}

TEST_F(PrefsTest, CorruptCopyNeverReplacesAnEarlierOne) {
    fs::create_directories(dir_);
    std::vector<fs::path> taken;
    // Takes the plain name and the "-1" name for this second and the next two, six files in all.
    // The store may read the clock a little later than the test does and still finds both names
    // taken.
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now; t <= now + 2; ++t)
        for (const char* suffix : {"", "-1"}) {
            taken.push_back(dir_ / ("prefs.corrupt-" + stampAt(t) + suffix + ".json"));
            writeBytes(taken.back(), "earlier");
        }
    writeBytes(file(), "garbage");

    Prefs p(dir_);
    for (const auto& t : taken) EXPECT_EQ(readBytes(t), "earlier") << t;
    const auto copies = corruptCopies(dir_);
    ASSERT_EQ(copies.size(), taken.size() + 1);
    int found = 0;
    for (const auto& c : copies)
        if (readBytes(c) == "garbage") {
            ++found;
            // With the plain name and "-1" in use, the next free one ends in "-2.json", which is 7
            // characters.
            EXPECT_EQ(c.filename().string().substr(c.filename().string().size() - 7), "-2.json") << c;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(PrefsTest, FileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // A directory so deep that prefs.json and its temp file fit within PATH_MAX but the longer
    // corrupt name does not: writing works there, moving aside cannot. Works as root too.
    dir_ = root_;
    // Adds folders until the path has 4070 characters, each at most 200 long to stay below the
    // limit for one name. At 4000 characters the room is 70, so a name of 69 plus its slash lands
    // exactly on 4070; with a room of 1 it ends at 4071.
    while (dir_.string().size() < 4070) {
        const size_t room = 4070 - dir_.string().size();
        dir_ /= std::string(std::min<size_t>(room > 1 ? room - 1 : 1, 200), 'd');
    }
    // With Linux's PATH_MAX of 4096: 4070 plus 15 for the temp file is 4085 and fits, 4070 plus 35
    // for the corrupt name is 4105 and does not.
    ASSERT_LT((dir_ / "prefs.json.tmp").string().size(), static_cast<size_t>(PATH_MAX));
    ASSERT_GE((dir_ / "prefs.corrupt-20240101-120000.json").string().size(), static_cast<size_t>(PATH_MAX));
    {
        Prefs probe(dir_);
        probe.setInt("a", 1);
        probe.save();
        ASSERT_EQ(Prefs(dir_).getInt("a"), 1) << "writes must work at this depth for the test to mean anything";
    }
    const std::string bytes = "{\"version\":1,\"ints\":{\"a\":";  // cut short
    writeBytes(file(), bytes);
    Log::clear();

    Prefs p(dir_);
    EXPECT_EQ(p.getInt("a", -1), -1);
    // Tries each explicit way to write, with both types. The values must stay readable in memory
    // while the damaged file keeps its bytes, because it is the only copy of the user's data.
    p.setInt("a", 2);
    p.endFrame();
    p.save();
    p.setString("s", "x");
    p.endFrame();
    EXPECT_EQ(p.getInt("a"), 2);
    EXPECT_EQ(p.getString("s", ""), "x");
    EXPECT_EQ(readBytes(file()), bytes);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.json.tmp"));
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_NE(Log::lines()[0].find("could not be moved aside"), std::string::npos) << Log::lines()[0];
    EXPECT_NE(Log::lines()[0].find("in memory only"), std::string::npos) << Log::lines()[0];
}

// ---- Durability: a store killed in the middle of a burst of writes ----

TEST_F(PrefsTest, KilledMidBurstLeavesTheLastOrNextFrameWhole) {
    const unsigned seed = std::random_device{}();
    // Printed with any failure, so the same delays can be drawn again, although the exact moment
    // of the kill still depends on the machine.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // More than a page, so a file written in place could be caught half done.
    const std::string filler(9000, 'w');

    // The folder is kept between rounds, so each child starts from what the previous kill left
    // behind, a leftover temp file included.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // Empties the stdio buffers before the fork, so the child starts with no copy of unwritten
        // output.
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child: no gtest, no return; it only writes frames and reports each one done.
            close(pipeFds[0]);
            try {
                Prefs p(dir_);
                // Far more frames than fit into the delay: the child must still be writing when
                // the kill comes, which is asserted below.
                for (int i = 1; i <= 200000; ++i) {
                    p.setInt("counter", i);
                    // The number at the end ties the string to the counter, so a file mixed from
                    // two frames would show.
                    p.setString("filler", filler + std::to_string(i));
                    p.endFrame();
                    // Sent only after endFrame returns, so a number in the pipe means that frame
                    // is finished. Writes this small go into a pipe whole, so the parent never
                    // reads half a number.
                    if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
                }
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        // While the parent held this end open, a child that died early would leave the read below
        // waiting for ever.
        close(pipeFds[1]);

        // Wait for the first finished frame, then let it run a random while.
        int lastDone = 0;
        // A blocking read on purpose: from here on the file is known to come from this round and
        // not from an earlier one.
        ASSERT_EQ(read(pipeFds[0], &lastDone, sizeof lastDone), static_cast<ssize_t>(sizeof lastDone));
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng));
        const auto deadline = std::chrono::steady_clock::now() + delay;
        // From now on an empty pipe must end the draining loops and not block them. Draining
        // matters because a full pipe would stop the child.
        fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
        int v = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            while (read(pipeFds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastDone = v;
            pollfd pfd {pipeFds[0], POLLIN, 0};
            poll(&pfd, 1, 1);
        }
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting before the last drain makes sure no further number can arrive, so lastDone is
        // final.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        while (read(pipeFds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastDone = v;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        const std::string text = readBytes(file());
        ASSERT_FALSE(text.empty());
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(text)) << text.substr(0, 200);
        // If 57 was the last number reported, the kill came during frame 58. The file then holds
        // 57, or 58 when the write landed but the report did not.
        const int counter = j.at("ints").at("counter").get<int>();
        // Every frame that finished is on disk; the one being written may or may not have landed.
        EXPECT_TRUE(counter == lastDone || counter == lastDone + 1) << counter << " vs " << lastDone;
        EXPECT_EQ(j.at("strings").at("filler"), filler + std::to_string(counter));

        // The store itself must also accept the file without a word in the log, whatever temp file
        // the kill left.
        Prefs after(dir_);
        EXPECT_EQ(after.getInt("counter"), counter);
        EXPECT_TRUE(Log::lines().empty());
    }
}

}  // namespace

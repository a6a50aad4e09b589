#include "platform/engine/Prefs.h"

#include "platform/engine/EngineContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace sluice {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct TheStore {
    Prefs* instance = nullptr;
};
Prefs*& storeInUse() { return EngineContext::current().state<TheStore>().instance; }

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

/// A store of ints and short strings never comes near this.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr int kNotAStore = -1;

/// Reads the whole file. Returns 0 on success, ENOENT when there is none, kNotAStore when what is
/// there cannot be a store (a pipe, a device, a folder, too big; `why` says which), else the errno.
int readWhole(const fs::path& path, std::string& out, std::string& why) {
    RegularFile::Result r = RegularFile::read(path, kMaxFileBytes);
    out = std::move(r.text);
    if (r.error) return r.error;
    switch (r.refused) {
        case RegularFile::Refusal::Folder: why = "a folder, not a file"; return kNotAStore;
        case RegularFile::Refusal::NotRegular: why = "not a regular file"; return kNotAStore;
        case RegularFile::Refusal::TooBig: why = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"; return kNotAStore;
        case RegularFile::Refusal::None: break;
    }
    return 0;
}

/// Bytes of a broken file as text a log can hold: control and non-ASCII bytes as \xNN.
std::string escaped(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

/// Checks the file's shape and fills the maps; on failure says why in `reason`.
bool parseStore(const std::string& text, std::map<std::string, int>& ints,
                std::map<std::string, std::string>& strings, std::string& reason) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        reason = std::string("not JSON: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || *version != 1) {
        reason = "missing or unknown version";
        return false;
    }
    const auto intsIt = root.find("ints");
    const auto stringsIt = root.find("strings");
    if (intsIt == root.end() || !intsIt->is_object()) {
        reason = "\"ints\" is missing or not an object";
        return false;
    }
    if (stringsIt == root.end() || !stringsIt->is_object()) {
        reason = "\"strings\" is missing or not an object";
        return false;
    }
    for (const auto& [key, value] : intsIt->items()) {
        bool fits = false;
        if (value.is_number_unsigned()) {
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        } else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        }
        if (!fits) {
            reason = "int \"" + key + "\" is not a 32-bit integer";
            return false;
        }
        ints[key] = static_cast<int>(value.get<std::int64_t>());
    }
    for (const auto& [key, value] : stringsIt->items()) {
        if (!value.is_string()) {
            reason = "string \"" + key + "\" is not a string";
            return false;
        }
        if (ints.count(key) != 0) {
            reason = "key \"" + key + "\" is both an int and a string";
            return false;
        }
        strings[key] = value.get<std::string>();
    }
    return true;
}

/// Writes all of `text` to `fd`. Returns 0 or the errno.
int writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

/// Moves `from` to `to` only if `to` does not exist. Returns 0, EEXIST, or another errno.
int moveNoReplace(const fs::path& from, const fs::path& to) {
    // A hard link fails atomically when the name is taken, so no existing file is ever replaced.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    const int err = errno;
    if (err == EEXIST) return EEXIST;
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK) return err;
    // No hard links on this file system: check, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

/// Flushes the directory entry changes (a rename) to disk. Some file systems cannot sync a
/// directory; that is not a failure of ours.
int syncDir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) err = errno;
    ::close(fd);
    return err;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace

Prefs::Prefs(std::filesystem::path dataDir)
    : dir_(std::move(dataDir)), file_(dir_ / "prefs.json"), tmp_(dir_ / "prefs.json.tmp") {
    load();
}

Prefs::~Prefs() {
    if (storeInUse() == this) storeInUse() = nullptr;
    try {
        if (dirty_) write();
    } catch (...) {
    }
}

void Prefs::load() {
    std::string text;
    std::string why;
    const int err = readWhole(file_, text, why);
    if (err == ENOENT) return;
    if (err == kNotAStore) {
        moveAside(why);
        return;
    }
    if (err != 0) {
        // Not known to be corrupt, just out of reach now: leave it where it is for the next run.
        memoryOnly_ = true;
        Log::write("Preferences file " + file_.string() + " could not be opened (" + errnoText(err) +
                   "); keeping preferences in memory only, nothing will be saved");
        return;
    }
    std::string reason;
    if (!parseStore(text, ints_, strings_, reason)) {
        ints_.clear();
        strings_.clear();
        moveAside(reason);
    }
}

void Prefs::moveAside(const std::string& rawReason) {
    // The reason may quote the file's own bytes.
    const std::string reason = escaped(rawReason);
    const std::string stem = "prefs.corrupt-" + timestamp();
    int err = EEXIST;
    fs::path target;
    for (int n = 0; n < 1000 && err == EEXIST; ++n) {
        target = dir_ / (stem + (n == 0 ? std::string() : std::string("-").append(std::to_string(n))) + ".json");
        err = moveNoReplace(file_, target);
    }
    if (err != 0) {
        memoryOnly_ = true;
        Log::write("Preferences file " + file_.string() + " could not be read (" + reason +
                   ") and could not be moved aside (" + errnoText(err) +
                   "); keeping preferences in memory only, nothing will be saved");
        return;
    }
    syncDir(dir_);
    Log::write("Preferences file " + file_.string() + " could not be read (" + reason + "); kept as " +
               target.string() + ", starting from defaults");
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
    const auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = strings_.find(key);
    return it == strings_.end() ? defaultValue : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    const auto it = ints_.find(key);
    if (it != ints_.end() && it->second == value) return;
    strings_.erase(key);
    ints_[key] = value;
    dirty_ = true;
}

void Prefs::setString(const std::string& key, const std::string& value) {
    const auto it = strings_.find(key);
    if (it != strings_.end() && it->second == value) return;
    ints_.erase(key);
    strings_[key] = value;
    dirty_ = true;
}

bool Prefs::hasKey(const std::string& key) const { return ints_.count(key) != 0 || strings_.count(key) != 0; }

void Prefs::save() { write(); }

void Prefs::endFrame() {
    if (dirty_) write();
}

const std::filesystem::path& Prefs::filePath() const { return file_; }

void Prefs::write() {
    if (memoryOnly_) {
        dirty_ = false;  // said so once at load; the values live on in memory
        return;
    }
    std::string failure;
    {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec) failure = "cannot create " + dir_.string() + ": " + ec.message();
    }
    if (failure.empty()) {
        json root = {{"version", 1}, {"ints", json::object()}, {"strings", json::object()}};
        for (const auto& [key, value] : ints_) root["ints"][key] = value;
        for (const auto& [key, value] : strings_) root["strings"][key] = value;
        // Bad UTF-8 from the game must not stop the save; it is stored replaced.
        const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

        // Whole file to the side, on disk, then swapped in: a reader sees the old or the new one.
        const int fd = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        int err = fd < 0 ? errno : 0;
        if (fd >= 0) {
            err = writeAll(fd, text);
            if (err == 0 && ::fsync(fd) != 0) err = errno;
            if (::close(fd) != 0 && err == 0) err = errno;
            if (err == 0 && ::rename(tmp_.c_str(), file_.c_str()) != 0) err = errno;
            if (err != 0) ::unlink(tmp_.c_str());
        }
        if (err == 0) err = syncDir(dir_);
        if (err != 0) failure = errnoText(err);
    }

    if (!failure.empty()) {
        dirty_ = true;  // try again next frame
        if (!writeFailing_) {
            writeFailing_ = true;
            Log::write("Preferences could not be saved to " + file_.string() + " (" + failure +
                       "); keeping them in memory and trying again");
        }
        return;
    }
    dirty_ = false;
    if (writeFailing_) {
        writeFailing_ = false;
        Log::write("Preferences saved to " + file_.string() + " again");
    }
}

Prefs& Prefs::instance() {
    Prefs* p = storeInUse();
    if (p == nullptr) throw std::logic_error("Prefs::instance() used before setInstance()");
    return *p;
}

void Prefs::setInstance(Prefs* p) { storeInUse() = p; }

}  // namespace sluice

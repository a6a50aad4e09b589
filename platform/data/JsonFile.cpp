#include "platform/data/JsonFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data/DataError.h"
#include "platform/engine/Resources.h"

namespace sluice {
namespace {

using nlohmann::json;

/// Accepts everything and remembers where the parser gave up, for errors that carry no place
/// (a number too large for a double).
struct Locator final : json::json_sax_t {
    std::size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

nlohmann::json JsonFile::read(const std::filesystem::path& file, const std::string& display) {
    return parse(readText(file, display), display);
}

std::string JsonFile::readText(const std::filesystem::path& file, const std::string& display) {
    // Not blocking, so a pipe in a file's place cannot hang the game before it is refused.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) throw DataError({display, {}, {}, {}}, "no such file");
        throw DataError({display, {}, {}, {}}, "cannot be opened (" + errnoText(err) + ")");
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw DataError({display, {}, {}, {}}, "cannot be read (" + errnoText(errno) + ")");
    if (S_ISDIR(st.st_mode)) throw DataError({display, {}, {}, {}}, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw DataError({display, {}, {}, {}}, "is not a regular file");
    const std::string tooBig = "larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    if (static_cast<unsigned long long>(st.st_size) > kMaxBytes) throw DataError({display, {}, {}, {}}, tooBig);
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw DataError({display, {}, {}, {}}, "cannot be read (" + errnoText(errno) + ")");
        }
        text.append(buf, static_cast<std::size_t>(n));
        // It may grow while we read.
        if (text.size() > kMaxBytes) throw DataError({display, {}, {}, {}}, tooBig);
    }
    return text;
}

nlohmann::json JsonFile::parse(const std::string& text, const std::string& display) {
    std::size_t byte = 0;
    std::string reason;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        byte = e.byte;
        reason = e.what();
    } catch (const nlohmann::json::exception& e) {
        // A number out of a double's range: the parser says what but not where.
        Locator where;
        json::sax_parse(text, &where);
        byte = where.byte;
        reason = e.what();
    }
    // The parser counts bytes; designers count lines and columns.
    std::size_t end = byte == 0 ? 0 : std::min<std::size_t>(byte - 1, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // Keep the parser's own reason, without its prefix and position.
    auto at = reason.find("column ");
    at = at == std::string::npos ? reason.find("] ") : reason.find(": ", at);
    if (at != std::string::npos) reason = reason.substr(at + 2);
    throw DataError({display, {}, {}, {}},
                    "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason);
}

std::string JsonFile::displayName(const std::filesystem::path& relativeToRoot) {
    auto root = Resources::root().lexically_normal();
    auto name = root.filename();
    if (name.empty()) name = root.parent_path().filename();
    return (name / relativeToRoot).generic_string();
}

}  // namespace sluice

/*
 * Reads a JSON file whole and turns each failure on the way into a DataError that carries the
 * file's display name. read() chains readText(), which reports trouble with the file itself, and
 * parse(), which reports bad syntax by line and column. When the parser's exception has no
 * position, parse() runs a second pass with Locator to find it.
 */
#include "platform/data/JsonFile.h"

#include <cerrno>
#include <system_error>

#include "platform/data/DataError.h"
#include "platform/engine/RegularFile.h"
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
        // False ends the pass, so the first error's position is the one kept.
        return false;
    }
};

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

}  // namespace

nlohmann::json JsonFile::read(const std::filesystem::path& file, const std::string& display) {
    return parse(readText(file, display), display);
}

std::string JsonFile::readText(const std::filesystem::path& file, const std::string& display) {
    RegularFile::Result r = RegularFile::read(file, kMaxBytes);
    const auto error = [&](const std::string& why) { return DataError({display, {}, {}, {}}, why); };
    if (!r.opened) {
        // ENOTDIR means that a folder in the path is really a file, so the file asked for cannot
        // exist either.
        if (r.error == ENOENT || r.error == ENOTDIR) throw error("no such file");
        throw error("cannot be opened (" + errnoText(r.error) + ")");
    }
    // Past this point the file was open, so the error code belongs to the reading and not to the
    // opening.
    if (r.error) throw error("cannot be read (" + errnoText(r.error) + ")");
    switch (r.refused) {
        case RegularFile::Refusal::Folder: throw error("is a folder, not a file");
        case RegularFile::Refusal::NotRegular: throw error("is not a regular file");
        case RegularFile::Refusal::TooBig: throw error("larger than " + std::to_string(kMaxBytes >> 20) + " MB");
        case RegularFile::Refusal::None: break;
    }
    // The text is a member of r, so without the move it would be copied.
    return std::move(r.text);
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
    // A root ending in a slash, such as "game/resources/", has an empty filename; its parent path
    // is "game/resources", which gives "resources".
    if (name.empty()) name = root.parent_path().filename();
    return (name / relativeToRoot).generic_string();
}

}  // namespace sluice

#include "platform/data/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/data/DataError.h"
#include "platform/engine/Resources.h"

namespace sluice {

nlohmann::json JsonFile::read(const std::filesystem::path& file, const std::string& display) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError({display, {}, {}, {}}, "no such file");
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str(), display);
}

nlohmann::json JsonFile::parse(const std::string& text, const std::string& display) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes; designers count lines and columns.
        std::size_t end = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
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
        std::string reason = e.what();
        auto at = reason.find("column ");
        at = at == std::string::npos ? reason.find("] ") : reason.find(": ", at);
        if (at != std::string::npos) reason = reason.substr(at + 2);
        throw DataError({display, {}, {}, {}},
                        "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason);
    }
}

std::string JsonFile::displayName(const std::filesystem::path& relativeToRoot) {
    auto root = Resources::root().lexically_normal();
    auto name = root.filename();
    if (name.empty()) name = root.parent_path().filename();
    return (name / relativeToRoot).generic_string();
}

}  // namespace sluice

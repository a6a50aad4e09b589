#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace sluice {

/// Reads a file that something else may stand in for: a pipe or a device in its place must not
/// hang or flood the game, and a file past the caller's limit is refused unread.
class RegularFile final {
public:
    enum class Refusal { None, Folder, NotRegular, TooBig };

    struct Result {
        bool opened = false;              ///< false: `error` is the open's errno
        int error = 0;                    ///< errno of a failed open, stat or read; 0 otherwise
        Refusal refused = Refusal::None;  ///< what is there is no file to read
        std::string text;                 ///< the bytes read (whole when error and refusal are none)
    };

    /// Opens without blocking, then reads the whole file if it is a regular one of at most
    /// `maxBytes` (checked before and while reading, as it may grow).
    static Result read(const std::filesystem::path& file, std::size_t maxBytes);
};

}  // namespace sluice

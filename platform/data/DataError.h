#pragma once
#include <stdexcept>
#include <string>

namespace sluice {

/// A scene or template file that cannot be loaded. The message names the file, the object path,
/// the component and the field (or object key) at fault:
///   resources/Missions/Mission 3.json: object "Level/Pins/Pin 2", component Removeable_Stick,
///   field "slideSpeed": expected a number, got string
class DataError : public std::runtime_error {
public:
    /// Where in a file: `object` is a path of names from the file's root; `component` empty for an
    /// object's own keys, in which case `field` names the key.
    struct Where {
        std::string file;
        std::string object;
        std::string component;
        std::string field;
    };

    DataError(Where where, std::string problem);

    const char* what() const noexcept override { return message_.c_str(); }
    const Where& where() const { return where_; }
    const std::string& problem() const { return problem_; }

    /// Adds the place that needed the broken file ("needed by <file>: object ..."), outermost last.
    void addUser(const Where& user);

    static std::string describe(const Where& where);

private:
    Where where_;
    std::string problem_;
    std::string message_;
};

}  // namespace sluice

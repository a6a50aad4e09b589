/*
 * Turns a fault's place and reason into one finished message, made in the constructor and extended
 * by addUser, so that what() only returns stored text.
 */
#include "platform/data/DataError.h"

namespace sluice {

DataError::DataError(Where where, std::string problem)
    : std::runtime_error(problem), where_(std::move(where)), problem_(std::move(problem)) {
    message_ = describe(where_) + ": " + problem_;
}

std::string DataError::describe(const Where& w) {
    std::string s = w.file;
    if (!w.object.empty()) s += ": object \"" + w.object + "\"";
    if (!w.component.empty()) s += (w.object.empty() ? ": component " : ", component ") + w.component;
    if (!w.field.empty()) {
        // With only a file and a field this gives `a.json: key "x"`; after a component it gives `,
        // field "x"`.
        bool first = w.object.empty() && w.component.empty();
        s += std::string(first ? ": " : ", ") + (w.component.empty() ? "key \"" : "field \"") + w.field + "\"";
    }
    return s;
}

void DataError::addUser(const Where& user) { message_ += " (needed by " + describe(user) + ")"; }

}  // namespace sluice

#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sluice {

class Prefs;

/// The parts of resources/project.json the data files lean on: build scenes, layer names, tags.
class ProjectFile final {
public:
    /// The project file of the current resource root, read once (again when the root changes).
    /// Throws DataError when it is missing or malformed.
    static const ProjectFile& current();
    /// Makes the next current() read the file again.
    static void forget();

    const std::vector<std::string>& scenes() const { return scenes_; }
    const std::vector<std::string>& layers() const { return layers_; }
    const std::vector<std::string>& tags() const { return tags_; }
    /// The scene the program starts in ("startScene", else the first scene of the build).
    const std::string& startScene() const { return startScene_; }
    bool hasTag(std::string_view tag) const;
    /// The store's values for a newcomer ("firstRun": {"marker": key, "values": {key: int or
    /// string}}). The marker key, non-zero once they are written, is one of the values.
    const std::string& firstRunMarker() const { return firstRunMarker_; }
    const std::map<std::string, int>& firstRunInts() const { return firstRunInts_; }
    const std::map<std::string, std::string>& firstRunStrings() const { return firstRunStrings_; }
    /// Writes every first-run value unless the store's marker says they were written already.
    void writeFirstRunValues(Prefs& prefs) const;
    /// The layer names the look-up knows, by number.
    std::vector<std::string> layerNames() const;
    /// The layer's number, -1 when there is no such layer.
    int layerIndex(const std::string& name) const;

private:
    std::vector<std::string> scenes_;
    std::vector<std::string> layers_;
    std::vector<std::string> tags_;
    std::string startScene_;
    std::string firstRunMarker_;
    std::map<std::string, int> firstRunInts_;
    std::map<std::string, std::string> firstRunStrings_;
};

}  // namespace sluice

#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/Layers.h"

namespace sluice {

class Prefs;

/// The parts of resources/project.json the data files lean on: build scenes, layer names, tags.
/// The one reader of that file: it also checks the collision layers and their pairs and hands
/// them to Layers.
class ProjectFile final {
public:
    /// The project file of the current resource root, read once per engine context (again when
    /// the root changes).
    /// Throws DataError when it is missing or malformed. Gives Layers this file's table unless
    /// it holds one set by code.
    static const ProjectFile& current();
    /// Reads and checks a project file; throws DataError naming resources/project.json and the
    /// field at fault.
    static std::unique_ptr<ProjectFile> read(const std::filesystem::path& file);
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
    /// The layer pairs as the file gives them.
    const std::vector<Layers::Pair>& layerPairs() const { return layerPairs_; }
    /// The layer names the look-up knows, by number.
    std::vector<std::string> layerNames() const;
    /// The layer's number, -1 when there is no such layer.
    int layerIndex(const std::string& name) const;

private:
    void shareLayers() const;

    std::filesystem::path source_;
    std::vector<std::string> scenes_;
    std::vector<std::string> layers_;
    std::vector<Layers::Pair> layerPairs_;
    std::vector<std::string> tags_;
    std::string startScene_;
    std::string firstRunMarker_;
    std::map<std::string, int> firstRunInts_;
    std::map<std::string, std::string> firstRunStrings_;
};

}  // namespace sluice

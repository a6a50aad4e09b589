#pragma once
// The game's resources with exactly `count` missions: a folder of links to the real resources
// whose Missions folder holds "Mission 1" to "Mission <count>", each a link to one of the real
// levels. Mission counts past the shipped levels (a full hundred) need no level files of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/engine/Resources.h"

class MissionShelf {
public:
    explicit MissionShelf(int count) : real_(sluice::Resources::root()) {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("sluice_shelf_" + std::to_string(::getpid()) + "_" + std::to_string(count));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Missions");
        for (const auto& entry : fs::directory_iterator(real_))
            if (entry.path().filename() != "Missions") fs::create_symlink(fs::absolute(entry.path()), dir_ / entry.path().filename());
        int shipped = 0;
        while (fs::exists(real_ / "Missions" / ("Mission " + std::to_string(shipped + 1) + ".json"))) ++shipped;
        EXPECT_GT(shipped, 0);
        for (int n = 1; n <= count && shipped > 0; ++n) {
            std::string from = "Mission " + std::to_string((n - 1) % shipped + 1) + ".json";
            fs::create_symlink(fs::absolute(real_ / "Missions" / from), dir_ / "Missions" / ("Mission " + std::to_string(n) + ".json"));
        }
        sluice::Resources::setRoot(dir_);
    }
    ~MissionShelf() {
        sluice::Resources::setRoot(real_);
        std::filesystem::remove_all(dir_);
    }
    /// Mission `n`'s level in this folder: the shipped one with `edit` applied.
    template <class Edit>
    void edit(int n, Edit edit) {
        namespace fs = std::filesystem;
        fs::path file = dir_ / "Missions" / ("Mission " + std::to_string(n) + ".json");
        std::ifstream in(real_ / "Missions" / ("Mission " + std::to_string(n) + ".json"));
        nlohmann::json level = nlohmann::json::parse(in);
        edit(level);
        fs::remove(file);
        std::ofstream(file) << level.dump(1);
    }
    MissionShelf(const MissionShelf&) = delete;
    MissionShelf& operator=(const MissionShelf&) = delete;

private:
    std::filesystem::path real_;
    std::filesystem::path dir_;
};

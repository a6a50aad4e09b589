#pragma once
// A mission played headless through the program's own runner, on a data directory of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

class HeadlessMission : public ::testing::Test {
protected:
    /// Writes `store`, starts mission `mission` and runs its first 0.1 s. `name` keeps the data
    /// directories of test files apart.
    void startMission(const std::string& name, int mission, std::initializer_list<std::pair<const char*, int>> store) {
        dir_ = std::filesystem::temp_directory_path() / ("sluice_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        Options o;
        o.headless = true;
        o.mission = mission;
        o.dataDir = dir_.string();
        sluice::Log::clear();
        runner_ = std::make_unique<Runner>(o);
        for (const auto& [key, value] : store) runner_->prefs().setInt(key, value);
        runner_->start();
        run(0.1f);
    }
    void TearDown() override {
        runner_.reset();
        sluice::Time::setTimeScale(1);
        std::filesystem::remove_all(dir_);
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) runner_->frame(1 / 60.0f);
    }
    sluice::Prefs& prefs() { return runner_->prefs(); }

    std::filesystem::path dir_;
    std::unique_ptr<Runner> runner_;
};

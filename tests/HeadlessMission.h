#pragma once
// The shared fixture of the game, menus and store tests. Each test runs in an engine context of
// its own, so nothing it sets (store, log, network, date, seed, time scale, resource folder)
// outlives it, and has a data directory of its own. It plays either through the program's own
// runner (startMission) or on an Application that the test fills with modules (startApp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/data/DataLoader.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

class HeadlessMission : public ::testing::Test {
protected:
    HeadlessMission() { sluice::Log::setEcho(false); }
    ~HeadlessMission() override { close(); }

    /// Starts over as a new test would: runner, app and store gone, a fresh engine context and an
    /// empty data directory (for the cases of a table that each need a clean start).
    void restart() {
        close();
        context_.emplace();
    }

    /// This test's data directory, empty when first asked for.
    const std::filesystem::path& dataDir() {
        if (dir_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "sluice_test_XXXXXX").string();
            dir_ = ::mkdtemp(pattern.data());
        }
        return dir_;
    }

    /// Writes `store`, starts mission `mission` through the runner and runs its first 0.1 s.
    /// `name` keeps the data directories of test files apart. A second call starts afresh.
    void startMission(const std::string& name, int mission, std::initializer_list<std::pair<const char*, int>> store) {
        runner_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        dir_ = std::filesystem::temp_directory_path() / ("sluice_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        Options o;
        o.headless = true;
        o.mission = mission;
        o.dataDir = dir_.string();
        runner_ = std::make_unique<Runner>(o);
        for (const auto& [key, value] : store) runner_->prefs().setInt(key, value);
        runner_->start();
        run(0.1f);
    }

    /// The store in the data directory, set as the game's (Prefs::instance()).
    sluice::Prefs& openStore() {
        prefs_ = std::make_unique<sluice::Prefs>(dataDir());
        sluice::Prefs::setInstance(prefs_.get());
        return *prefs_;
    }
    /// A new Application on the store (opened first if it is not), with scenes and templates read
    /// by the data loader unless `readData` is off (a resource folder without a project file);
    /// the test adds the modules it needs.
    sluice::Application& startApp(bool readData = true) {
        app_.reset();
        if (!prefs_) openStore();
        app_ = std::make_unique<sluice::Application>();
        app_->setPrefs(prefs_.get());
        if (readData) sluice::DataLoader::install(app_->scenes());
        return *app_;
    }

    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) frame();
    }
    void frame() { runner_ ? runner_->frame(1 / 60.0f) : app_->frame(1 / 60.0f); }
    sluice::Prefs& prefs() { return runner_ ? runner_->prefs() : *prefs_; }
    sluice::Application& app() { return runner_ ? runner_->app() : *app_; }

    /// A new object with component C at the root of the active scene, woken.
    template <class C>
    C& add(const std::string& name) {
        auto* o = app().scenes().activeScene()->addRoot(std::make_unique<sluice::SceneObject>(name));
        C* c = o->addComponent<C>();
        o->wakeTree();
        return *c;
    }
    /// A press and a release on the middle of a UI button, a frame each.
    void tap(const sluice::Ref<sluice::SceneObject>& button) {
        ASSERT_TRUE(button && button->activeInHierarchy());
        auto c = button->getComponent<sluice::RectTransform>()->screenRect().corners;
        sluice::Vec2 at = (c[0] + c[2]) * 0.5f;
        sluice::Input::feedDown(at);
        frame();
        sluice::Input::feedUp(at);
        frame();
    }

    void close() {
        runner_.reset();
        app_.reset();
        prefs_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        dir_.clear();
        context_.reset();
    }

    // First made, last gone: everything below lives in it.
    std::optional<sluice::EngineContext> context_{std::in_place};
    std::filesystem::path dir_;
    std::unique_ptr<Runner> runner_;
    std::unique_ptr<sluice::Prefs> prefs_;
    std::unique_ptr<sluice::Application> app_;
};

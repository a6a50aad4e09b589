// Analytics events of the play scene: each logged by name alone, numbered events with the
// selected mission glued on, written to the log and appended to analytics.jsonl.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptsContainer/Animations/StorePanelAnimScript.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/In_Mission_Menus_Manager.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

class AnalyticsEvents : public HeadlessMission {
protected:
    void SetUp() override { startMission("analytics", 12, {{"TryCount", 3}}); }
    // Mission `n` afresh, as the next-mission and retry buttons load it.
    void play(int n) {
        runner_->prefs().setInt("SelectedMission", n);
        In_Mission_Menus_Manager::_instance->MissionRetry();
        run(0.1f);
        ASSERT_NE(Game_App_Controller::instance, nullptr);
    }
    // The ads controller's interstitials, paced by the outcomes, log their own event.
    static bool fromAds(const std::string& event) { return event == "interstitial_shown"; }
    static std::vector<std::string> loggedEvents() {
        std::vector<std::string> v;
        for (const auto& line : Log::lines())
            if (line.rfind("Analytics: ", 0) == 0 && !fromAds(line.substr(11))) v.push_back(line.substr(11));
        return v;
    }
    std::vector<nlohmann::json> fileLines() const {
        std::vector<nlohmann::json> v;
        std::ifstream in(dir_ / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (!fromAds(j.value("event", ""))) v.push_back(j);
        }
        return v;
    }
};

TEST_F(AnalyticsEvents, PlaySceneEventsCarryTheSelectedMissionAndReachLogAndFile) {
    std::vector<std::string> expected;
    for (int n : {12, 7, 100}) {
        SCOPED_TRACE(n);
        play(n);
        Game_App_Controller::instance->MissionSucceeded();
        run(5.9f);
        EXPECT_EQ(loggedEvents(), expected);  // not before the success panel
        run(0.2f);
        expected.push_back("completed_level" + std::to_string(n));
        EXPECT_EQ(loggedEvents(), expected);

        play(n);
        Game_App_Controller::instance->MissionFinished();
        expected.push_back("failed_level" + std::to_string(n));
        EXPECT_EQ(loggedEvents(), expected);  // at once, from the mission state
    }

    // The store button (in the menus) logs its plain name.
    auto* store = Application::current().scenes().activeScene()->addRoot(std::make_unique<SceneObject>("Store"));
    auto* anim = store->addComponent<StorePanelAnimScript>();
    store->wakeTree();
    anim->clickedstore();
    expected.push_back("store_btn_clicked");
    EXPECT_EQ(loggedEvents(), expected);

    auto lines = fileLines();
    ASSERT_EQ(lines.size(), expected.size());
    long lastFrame = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(lines[i].is_object());
        EXPECT_EQ(lines[i].size(), 2u);  // the name and the frame, no parameters
        EXPECT_EQ(lines[i].value("event", ""), expected[i]);
        long frame = lines[i].value("frame", -1L);
        EXPECT_GE(frame, lastFrame);
        lastFrame = frame;
    }
}

}  // namespace

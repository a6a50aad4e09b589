// The start-up flow: the stepped loading bar and spinner, the boot scene handing over to the
// menus after 4 s, a store request from the play scene, and the small helpers of the flow.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/LoadingScreen.h"
#include "ScriptsContainer/Loadingoff.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "services/sttng.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// The process id in the name keeps test programs running side by side out of each other's folders,
// and whatever an earlier process with the same id left there is removed first. Only the path is
// returned; the folder itself is not created here.
fs::path tempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("sluice_startup_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    return d;
}

// A bare engine with one scene of the given name and a fresh store.
class LoadingPanel : public HeadlessMission {
protected:
    void makeScene(const std::string& name) {
        restart();
        startApp(false);
        scene_ = &app_->scenes().createScene(name);
    }
    // A panel with a bar and, when asked, a spinner; not yet woken.
    LoadingScreen& makePanel(bool spinner) {
        // Each call overwrites panel_, so a test that builds two panels has to wake the first one
        // and keep its own references to it before asking for the second. The panel is left
        // unwoken so that a test can still set chunkCount through the returned reference.
        panel_ = scene_->addRoot(std::make_unique<SceneObject>("Loading"));
        auto* screen = panel_->addComponent<LoadingScreen>();
        auto* bar = panel_->adoptChild(std::make_unique<SceneObject>("Bar"));
        screen->loadingImage = Ref<Image>(bar->addComponent<Image>());
        if (spinner) {
            auto* turn = panel_->adoptChild(std::make_unique<SceneObject>("Spinner"));
            screen->rotatingImage = Ref<Image>(turn->addComponent<Image>());
        }
        return *screen;
    }
    Scene* scene_ = nullptr;
    SceneObject* panel_ = nullptr;
};

TEST_F(LoadingPanel, BarFillsInStepsOfEqualTimeThenHidesOutsideTheBootScene) {
    struct Case {
        int chunkCount;
        const char* scene;
        bool staysShown;
    };
    // Twenty steps give 3 / 20 = 0.15 s each, one step gives 3 s. The scene name decides the end:
    // the panel stays up in the boot scene and hides itself in the menus.
    const Case cases[] = {{20, "Preparing", true}, {1, "Menus_Scene", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunkCount);
        makeScene(c.scene);
        LoadingScreen& screen = makePanel(false);
        screen.chunkCount = c.chunkCount;
        panel_->wakeTree();
        // The fill amount each time it changes, and when.
        std::vector<float> fills, times;
        // No fill amount is negative, so the first frame always counts as a change and the
        // starting 0 is recorded too.
        float last = -1;
        for (int f = 0; f < 60 * 6.5; ++f) {  // (chunkCount + 1) waits: 3.15 s, or 6 s for one step
            app_->frame(1 / 60.0f);
            float now = screen.loadingImage->fillAmount();
            // The comma keeps both pushes under the one condition, so fills[i] and times[i]
            // describe the same change.
            if (now != last) fills.push_back(now), times.push_back(Time::time());
            last = now;
        }
        EXPECT_FLOAT_EQ(screen.chunkTime, 3.0f / c.chunkCount);
        // The bar shows both ends: with 20 steps it goes 0, 0.05 and so on up to 1, which is 21
        // values. This has to be an ASSERT because the loop below indexes up to chunkCount.
        ASSERT_EQ(fills.size(), static_cast<std::size_t>(c.chunkCount + 1));
        for (int i = 0; i <= c.chunkCount; ++i) {
            EXPECT_NEAR(fills[i], static_cast<float>(i) / c.chunkCount, 1e-6) << i;
            // Times count from the first recorded change, so step 10 of 20 is due 1.5 s later. A
            // wait can only end on a frame, hence the leeway of one and a half frames, 0.025 s.
            EXPECT_NEAR(times[i] - times[0], i * screen.chunkTime, 1.5f / 60) << i;
        }
        EXPECT_EQ(panel_->activeSelf(), c.staysShown);
    }
}

TEST_F(LoadingPanel, SpinnerTurnsClockwiseAndIsOptional) {
    makeScene("Preparing");
    LoadingScreen& spinning = makePanel(true);
    SceneObject& spinner = spinning.rotatingImage->object();
    panel_->wakeTree();
    LoadingScreen& still = makePanel(false);
    panel_->wakeTree();
    // 61 frames are about 1.017 s, which lies between the still panel's steps at 0.9 s and 1.05 s,
    // so its fill amount is not read near a change.
    for (int f = 0; f < 61; ++f) app_->frame(1 / 60.0f);
    // Clockwise is negative, at 200 degrees a second. The tolerance is one frame's turn, about
    // 3.33 degrees, plus a little for rounding.
    EXPECT_NEAR(spinner.localRotation(), -200, 200.0f / 60 + 0.01f);
    EXPECT_FLOAT_EQ(still.loadingImage->fillAmount(), 0.3f);  // the seventh step, at 0.9 s
}

TEST_F(LoadingPanel, StoreRequestFinishingInTheBootSceneIsConsumedWithoutAStorePanel) {
    makeScene("Preparing");
    prefs_->setString("Required_Panel_Key", "Store");
    // Two steps make chunkTime 1.5 s. The count is set before wakeTree, while the panel has not
    // started filling.
    makePanel(false).chunkCount = 2;
    panel_->wakeTree();
    for (int f = 0; f < 60 * 4.6; ++f) app_->frame(1 / 60.0f);  // three waits of 1.5 s
    EXPECT_EQ(prefs_->getString("Required_Panel_Key", ""), "Home");
    EXPECT_TRUE(panel_->activeSelf());
}

TEST_F(LoadingPanel, LoadingoffHidesItsObjectTwoSecondsAfterEachShowing) {
    makeScene("Menus_Scene");
    auto* note = scene_->addRoot(std::make_unique<SceneObject>("Note"));
    note->addComponent<Loadingoff>();
    note->wakeTree();
    for (int round = 0; round < 2; ++round) {
        // 115 frames are 1.92 s, just short of the two seconds; the ten after them reach 2.08 s,
        // just past.
        for (int f = 0; f < 115; ++f) app_->frame(1 / 60.0f);
        EXPECT_TRUE(note->activeSelf()) << round;
        for (int f = 0; f < 10; ++f) app_->frame(1 / 60.0f);
        EXPECT_FALSE(note->activeSelf()) << round;
        // Showing the object again starts the wait afresh, which the second round checks with the
        // same frame counts.
        note->setActive(true);
    }
}

// The program as it starts: no scene named, so the boot scene.
class BootFlow : public HeadlessMission {
protected:
    // The runner is made but not started, so a test can still write to the store before the boot
    // scene reads it. This replaces the base fixture's SetUp and does not call it.
    void SetUp() override {
        Options o;
        o.headless = true;
        o.dataDir = dataDir().string();
        if (!replay_.empty()) o.replay = replay_;
        runner_ = std::make_unique<Runner>(o);
    }
    static std::string activeScene() { return Application::current().scenes().activeScene()->name(); }
    // An absent object and a hidden one both give false, so the checks for false below hold in a
    // scene that has no such object at all.
    static bool shown(const char* path) {
        SceneObject* o = Application::current().scenes().findObject(path);
        return o && o->activeInHierarchy();
    }

    std::string replay_;
};

TEST_F(BootFlow, BootSceneLoadsTheMenusAfterFourSecondsAndEatsAPendingStoreRequest) {
    runner_->prefs().setString("Required_Panel_Key", "Store");
    runner_->start();
    EXPECT_EQ(activeScene(), "Preparing");
    // The bar is full at 3 s, and its 21 waits of 0.15 s end at 3.15 s, so by 3.3 s the loading
    // has finished and the store request is already set back to Home.
    run(3.3f);
    EXPECT_TRUE(Log::contains("Start mission function called!"));
    EXPECT_EQ(runner_->prefs().getString("Required_Panel_Key", ""), "Home");
    EXPECT_TRUE(shown("Canvas/LoadingPanel"));
    EXPECT_FLOAT_EQ(Application::current().scenes().findObject("Canvas/LoadingPanel/Bar/Fill")->getComponent<Image>()->fillAmount(), 1);
    run(0.6f);  // 3.9 s
    EXPECT_FALSE(Log::contains("Load Level!"));
    EXPECT_EQ(activeScene(), "Preparing");
    // 4.05 s in all, just past the hand-over at 4 s; the check before it at 3.9 s shows that it
    // does not come early.
    run(0.15f);
    EXPECT_TRUE(Log::contains("Load Level!"));
    EXPECT_EQ(activeScene(), "Menus_Scene");
    run(1.5f);
    ASSERT_NE(Display_Controller::_instance, nullptr);
    EXPECT_TRUE(Display_Controller::_instance->mainScreen->activeInHierarchy());
    EXPECT_FALSE(shown("Canvas/LoadingPanel"));
    // The request was used up in the boot scene, so the menus open on the main screen and not on
    // the store.
    EXPECT_FALSE(shown("Canvas/StorePanel/Panel"));
}

// The boot flow with recorded input. The replay path must be set before BootFlow::SetUp, which
// copies it into the options when it makes the runner.
class BootFlowReplay : public BootFlow {
protected:
    void SetUp() override {
        replay_ = std::string(SLUICE_RESOURCE_DIR) + "/replays/menu_start.json";
        BootFlow::SetUp();
    }
};

TEST_F(BootFlowReplay, PlayOnTheMainMenuOpensMissionSelect) {
    runner_->start();
    // The press comes from the replay, not from the test; its effect must appear between 5.4 s and
    // 6 s after the start.
    run(5.4f);
    EXPECT_FALSE(shown("Canvas/MissionSelectPanel"));
    run(0.6f);
    EXPECT_TRUE(shown("Canvas/MissionSelectPanel"));
    EXPECT_TRUE(Log::contains("Analytics: start_btn_clicked"));
}

TEST(Sttng, ForwardsToTheMenusAsSoonAsItStarts) {
    fs::path dir = tempDir("sttng");
    Options o;
    o.headless = true;
    o.scene = "Sample";
    o.dataDir = dir.string();
    {
        // The inner block ends the runner before its data folder is deleted below.
        Runner runner(o);
        runner.start();
        auto* forward = Application::current().scenes().activeScene()->addRoot(std::make_unique<SceneObject>("Forward"));
        forward->addComponent<sttng>();
        forward->wakeTree();
        // The component is added to a scene that is already running, and a single frame must be
        // enough to reach the menus.
        runner.frame(1 / 60.0f);
        EXPECT_EQ(Application::current().scenes().activeScene()->name(), "Menus_Scene");
    }
    fs::remove_all(dir);
}

}  // namespace

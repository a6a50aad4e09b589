// The boot scene's remote switches: defaults registered, one fetch from the server that is
// activated only when it succeeded, nothing at all when the service cannot run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/RemoteConfigDesktop.h"
#include "platform/sdk/ServicesModule.h"
#include "platform/sdk/ServicesSettings.h"
#include "services/UIHandler.h"
#include "tests/HeadlessMission.h"

using namespace sluice;

namespace {

class RemoteConfigStartup : public HeadlessMission {
protected:
    void SetUp() override {
        settings = ServicesSettings::load(SLUICE_RESOURCE_DIR);
        // A server whose every value differs from the defaults.
        settings.remote.servers["changed"] = {{"isshowbanner", false},          {"isshowinterstitial", false},
                                              {"isshowappopen", false},         {"isshowloadingInterstitial", false},
                                              {"isshowInitOnComplete", 5.0},   {"isshowInitOnFail", 7.0}};
        settings.remote.server = "changed";
        settings.remote.fetchSeconds = 1;
    }
    // The boot scene with its start-up services object, run for `seconds`.
    RemoteConfigDesktop& boot(float seconds) {
        app_.reset();  // one application at a time
        app_ = std::make_unique<Application>();
        auto& module = app_->addModule(std::make_unique<ServicesModule>(settings));
        auto& scene = app_->scenes().createScene("Preparing");
        auto* o = scene.addRoot(std::make_unique<SceneObject>("Startup Services"));
        handler = o->addComponent<UIHandler>();
        o->wakeTree();
        for (int i = 0; i < static_cast<int>(seconds * 20); ++i) app_->frame(0.05f);
        return dynamic_cast<RemoteConfigDesktop&>(module.remoteConfig());
    }

    ServicesSettings settings;
    UIHandler* handler = nullptr;
};

TEST_F(RemoteConfigStartup, FetchedValuesReplaceTheDefaultsOnlyWhenTheFetchSucceeded) {
    struct Case {
        const char* name;
        bool online;
        bool dependencies;
        bool banner;
        double onComplete, onFail;
        int serverFetches;
    };
    const Case cases[] = {
        {"online: the server's values", true, true, false, 5, 7, 1},
        {"offline: the defaults", false, true, true, 2, 2, 0},
        {"no dependencies: nothing registered", true, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        Device::setNetworkReachable(c.online);
        settings.remote.dependenciesAvailable = c.dependencies;
        RemoteConfigDesktop& remote = boot(2);
        EXPECT_EQ(UIHandler::instance, handler);
        EXPECT_EQ(handler->defaultsSet, c.dependencies);
        EXPECT_EQ(remote.hasValue("isshowappopen"), c.dependencies);
        EXPECT_EQ(remote.serverFetches(), c.serverFetches);
        EXPECT_EQ(remote.lastFetchStatus(), !c.dependencies ? RemoteConfig::FetchStatus::NoFetchYet
                                            : c.online      ? RemoteConfig::FetchStatus::Success
                                                            : RemoteConfig::FetchStatus::Failure);
        for (const char* key : {"isshowbanner", "isshowinterstitial", "isshowappopen", "isshowloadingInterstitial"})
            EXPECT_EQ(remote.getBoolean(key), c.banner) << key;
        EXPECT_EQ(remote.getNumber("isshowInitOnComplete"), c.onComplete);
        EXPECT_EQ(remote.getNumber("isshowInitOnFail"), c.onFail);
        EXPECT_EQ(Log::contains("Remote config: settings configured"), c.dependencies);
    }
}

TEST_F(RemoteConfigStartup, FetchAsksTheServerWithNoTimeoutAndNoCache) {
    // Slower than the service's own default timeout: the settings step lifted it.
    settings.remote.fetchSeconds = 70;
    RemoteConfigDesktop& remote = boot(71);
    EXPECT_EQ(remote.lastFetchStatus(), RemoteConfig::FetchStatus::Success);
    EXPECT_FALSE(remote.getBoolean("isshowbanner"));

    // A second fetch goes to the server again rather than to the fresh cache.
    handler->FetchDataAsync();
    for (int i = 0; i < 71 * 20; ++i) app_->frame(0.05f);
    EXPECT_EQ(remote.serverFetches(), 2);
}

}  // namespace

// The consent flow at boot: the form is loaded when the consent service offers one and shown
// only while consent is required; offline nothing happens at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/ConsentDesktop.h"
#include "platform/sdk/ServicesModule.h"
#include "platform/sdk/ServicesSettings.h"
#include "services/GDPRScript.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Each test edits the fixture's settings, calls start() to build a fresh application and scene
// around them, then boot() to wake the script and run it. Results are read from the script's form
// handle, the desktop consent service and the log. Edits have to precede start(), which hands the
// settings to the services module.
class ConsentFlow : public HeadlessMission {
protected:
    void SetUp() override {
        openStore();
        settings = ServicesSettings::load(SLUICE_RESOURCE_DIR);
        settings.consent.headlessAnswer = "wait";  // the form stays up to be seen
    }
    ConsentDesktop& start() {
        // Assignment alone would construct the new Application while the old one was still alive.
        app_.reset();  // one application at a time
        app_ = std::make_unique<Application>();
        auto& module = app_->addModule(std::make_unique<ServicesModule>(settings));
        scene = &app_->scenes().createScene("Preparing");
        // A cast to a reference throws std::bad_cast if the module picked another consent service,
        // so no test goes on with the wrong type.
        return dynamic_cast<ConsentDesktop&>(module.consent());
    }
    // Adds a new script object to the current scene on each call, so a second call without start()
    // acts as a later boot against the same consent service.
    GDPRScript* boot() {
        auto* o = scene->addRoot(std::make_unique<SceneObject>("Startup Services"));
        auto* gdpr = o->addComponent<GDPRScript>();
        o->wakeTree();
        run(1.5f);
        return gdpr;
    }
    void run(float seconds) {
        // The cast drops any part frame: 1.5 seconds gives 30 frames, 0.07 gives one.
        for (int i = 0; i < static_cast<int>(seconds * 20); ++i) app_->frame(0.05f);
    }

    ServicesSettings settings;
    // Null until start() sets it, so boot() cannot come first.
    Scene* scene = nullptr;
};

TEST_F(ConsentFlow, FormIsShownOnlyWhenRequired) {
    struct Case {
        const char* name;
        bool requiredHere;
        bool listedTestDevice;  // the debug settings put this device in the EEA
        bool online;
        bool loaded, shown;
    };
    // The last row gives both reasons to ask for consent, leaving the network as the only
    // explanation for the absent form.
    const Case cases[] = {
        {"required", true, false, true, true, true},
        {"not required", false, false, true, false, false},
        {"not required here, but a test device in the EEA", false, true, true, true, true},
        {"no network", true, true, false, false, false},
    };
    // Kept aside because the loop overwrites the list, and the third row needs the shipped id back
    // after the second has replaced it.
    const auto shipped = settings.consent.testDeviceHashedIds;
    ASSERT_EQ(shipped.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::clear();
        settings.consent.required = c.requiredHere;
        settings.consent.testDeviceHashedIds = c.listedTestDevice ? shipped : std::vector<std::string>{"ANOTHER-DEVICE"};
        Device::setNetworkReachable(c.online);
        ConsentDesktop& consent = start();
        GDPRScript* gdpr = boot();
        EXPECT_EQ(gdpr->_consentForm != 0, c.loaded);
        EXPECT_EQ(consent.formShowing(), c.shown);
        EXPECT_EQ(Log::count("Consent: form shown"), c.shown ? 1 : 0);
        // rfind from position 0 matches only at the start of a line, so this rejects lines
        // beginning with "Error", offline included.
        for (const auto& line : Log::lines()) EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
    }
}

TEST_F(ConsentFlow, ConsentAlreadyObtainedLoadsTheFormButDoesNotShowIt) {
    ConsentDesktop& consent = start();
    boot();
    ASSERT_TRUE(consent.formShowing());
    app_->frame(0.05f);
    // The player answers the form on screen.
    Log::clear();
    const auto& button = ConsentDesktop::kConsentButton;
    Input::feedDown({button.x + button.w / 2, button.y + button.h / 2});
    // Press and release each get a frame of their own.
    app_->frame(0.05f);
    Input::feedUp({button.x + button.w / 2, button.y + button.h / 2});
    app_->frame(0.05f);
    ASSERT_EQ(consent.status(), Consent::Status::Obtained);
    EXPECT_EQ(Log::count("Consent: given"), 1);

    // The next boot with the same consent service.
    GDPRScript* again = boot();
    EXPECT_NE(again->_consentForm, 0);
    EXPECT_FALSE(consent.formShowing());
    // The log was cleared after the first form appeared, so zero covers both the answer and this
    // boot.
    EXPECT_EQ(Log::count("Consent: form shown"), 0);
}

TEST_F(ConsentFlow, ServiceErrorsAreLoggedAndTheFlowStops) {
    settings.consent.formAvailable = false;
    start();
    GDPRScript* gdpr = boot();
    EXPECT_EQ(gdpr->_consentForm, 0);  // no form on offer: none is asked for
    gdpr->LoadConsentForm();
    run(1);
    // The log is not cleared after boot(), so a count of one also shows that boot() itself never
    // hit this error.
    EXPECT_EQ(Log::count("Error loading consent form: No consent form available"), 1);
    // The callbacks are called directly with invented errors, which tests their logging without
    // making the service fail.
    gdpr->OnConsentInfoUpdated(Consent::Error{1, "boom"});
    EXPECT_EQ(Log::count("Error updating consent info: boom"), 1);
    gdpr->OnShowForm(Consent::Error{4, "gone"});
    EXPECT_EQ(Log::count("Error showing consent form: gone"), 1);
}

}  // namespace

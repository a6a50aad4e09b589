/*
 * Runs the consent flow as a chain of service callbacks: awake requests an info update, the answer
 * may load a form, and a loaded form is shown when consent is still required. Each step looks up
 * Consent::current() again and ends quietly when there is none. The callbacks hold a Ref to the
 * component and test it before calling back into it. An error ends the chain with no second
 * attempt.
 */
#include "services/GDPRScript.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/ServicesSettings.h"

using sluice::Consent;

SLUICE_DESCRIBE(GDPRScript) {
    d.op("LoadConsentForm", &GDPRScript::LoadConsentForm);
    d.op("sceneftn", &GDPRScript::sceneftn);
    d.op("sceneloadmainmenu1", &GDPRScript::sceneloadmainmenu1);
    d.op("appopenads", &GDPRScript::appopenads);
}

namespace {

// The debug geography acts only on the test device named in the services settings (the data
// directory's file overrides the shipped one, as for the services themselves).
std::vector<std::string> testDeviceHashedIds() {
    // The try covers both the path and the settings load: if either throws, the list is empty and
    // the consent request still goes out.
    try {
        std::filesystem::path dataDir = sluice::Prefs::instance().filePath().parent_path();
        auto ids = sluice::ServicesSettings::load(sluice::Resources::root(), dataDir).consent.testDeviceHashedIds;
        // At most the first id is kept; an empty list passes through as it is.
        if (ids.size() > 1) ids.resize(1);
        return ids;
    } catch (const std::exception& e) {
        sluice::Log::write(std::string("Consent: no test device (") + e.what() + ")");
        return {};
    }
}

std::string errorText(const Consent::Error& error) { return error.message; }

}  // namespace

void GDPRScript::awake() {
    auto* consent = Consent::current();
    if (!consent) return;
    Consent::DebugSettings debug;
    debug.geography = Consent::DebugGeography::Eea;
    debug.testDeviceHashedIds = testDeviceHashedIds();
    Consent::RequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    params.debug = std::move(debug);
    // The boot scene may be gone when the answer comes; then the flow ends there.
    sluice::Ref<GDPRScript> self(this);
    consent->requestInfoUpdate(std::move(params), [self](std::optional<Consent::Error> error) {
        if (self) self->OnConsentInfoUpdated(std::move(error));
    });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<Consent::Error> error) {
    // Tested before the error, so an update that failed for lack of a network ends here without a
    // log line.
    if (!sluice::Device::networkReachable()) return;
    if (error) {
        sluice::Log::write("Error updating consent info: " + errorText(*error));
        return;
    }
    auto* consent = Consent::current();
    // Lets through more than Required: a form can be loaded here and then not shown, because
    // OnLoadConsentForm shows it for Required alone.
    if (!consent || consent->status() == Consent::Status::NotRequired) return;
    if (consent->formAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    auto* consent = Consent::current();
    if (!consent) return;
    sluice::Ref<GDPRScript> self(this);
    consent->loadForm([self](Consent::Form form, std::optional<Consent::Error> error) {
        if (self) self->OnLoadConsentForm(form, std::move(error));
    });
}

void GDPRScript::OnLoadConsentForm(Consent::Form consentForm, std::optional<Consent::Error> error) {
    if (error) {
        sluice::Log::write("Error loading consent form: " + errorText(*error));
        return;
    }
    // Stored before the status test, so the handle is kept even when the form is not shown.
    _consentForm = consentForm;
    auto* consent = Consent::current();
    if (!consent || consent->status() != Consent::Status::Required) return;
    sluice::Ref<GDPRScript> self(this);
    consent->showForm(_consentForm, [self](std::optional<Consent::Error> showError) {
        if (self) self->OnShowForm(std::move(showError));
    });
}

void GDPRScript::OnShowForm(std::optional<Consent::Error> error) {
    if (error) sluice::Log::write("Error showing consent form: " + errorText(*error));
}

void GDPRScript::sceneftn() {}
void GDPRScript::sceneloadmainmenu1() {}
void GDPRScript::appopenads() {}

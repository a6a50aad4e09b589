/*
 * Acts out the consent flow with timers and a drawn form. An update settles the status and whether
 * a form is available, loadForm then hands out a form number, showForm uses that number up and
 * puts the overlay on screen, and update() turns a tap or the headless setting into an answer.
 * Completions are posted to the MainThreadQueue. update() must run each frame for the timers and
 * the form to move on.
 */
#include "platform/sdk/ConsentDesktop.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Overlays.h"
#include "platform/sdk/MainThreadQueue.h"

namespace sluice {
namespace {
constexpr const char* kFormOverlay = "consent.form";

bool headless() {
    Overlays* o = Overlays::current();
    return !o || o->headless();
}
}  // namespace

ConsentDesktop::ConsentDesktop(ServicesSettings::ConsentPart settings) : settings_(std::move(settings)) {}

ConsentDesktop::~ConsentDesktop() {
    if (Overlays* o = Overlays::current()) o->remove(kFormOverlay);
}

void ConsentDesktop::requestInfoUpdate(RequestParameters params, Done done) {
    timers_.after(settings_.updateSeconds, [this, params = std::move(params), done = std::move(done)] {
        std::optional<Error> error;
        if (!Device::networkReachable()) {
            // An answer already given is kept: once Obtained, a further update does not fall back
            // to Required or NotRequired.
            error = Error{2, "Network error: no connection"};
        } else if (status_ != Status::Obtained) {
            bool required = settings_.required;
            const auto& ids = params.debug.testDeviceHashedIds;
            // Only the first id in the settings stands for this device. With A and B in the
            // settings, a request listing just B does not match, and its debug geography has no
            // effect.
            bool thisDevice = !settings_.testDeviceHashedIds.empty() &&
                              std::find(ids.begin(), ids.end(), settings_.testDeviceHashedIds.front()) != ids.end();
            if (thisDevice && params.debug.geography == DebugGeography::Eea) required = true;
            if (thisDevice && params.debug.geography == DebugGeography::NotEea) required = false;
            status_ = required ? Status::Required : Status::NotRequired;
        }
        // A failed update leaves the earlier value alone. Obtained still allows a form, so the
        // user can be asked again after answering.
        if (!error) formAvailable_ = settings_.formAvailable && status_ != Status::NotRequired;
        if (done) MainThreadQueue::post([done, error] { done(error); });
    });
}

void ConsentDesktop::loadForm(std::function<void(Form, std::optional<Error>)> done) {
    timers_.after(settings_.loadSeconds, [this, done = std::move(done)] {
        std::optional<Error> error;
        Form form = 0;
        if (!Device::networkReachable()) error = Error{2, "Network error: no connection"};
        else if (!formAvailable_) error = Error{3, "No consent form available"};
        else loaded_.push_back(form = nextForm_++);
        if (done) MainThreadQueue::post([done, form, error] { done(form, error); });
    });
}

void ConsentDesktop::showForm(Form form, Done done) {
    // A refused call changes nothing: the form on screen stays, and a loaded form can still be
    // shown later.
    if (showing_ || std::find(loaded_.begin(), loaded_.end(), form) == loaded_.end()) {
        Error e{4, showing_ ? "A consent form is on screen already" : "The consent form is not loaded"};
        if (done) MainThreadQueue::post([done, e] { done(e); });
        return;
    }
    // A form shows once; a new one must be loaded for the next time.
    loaded_.erase(std::find(loaded_.begin(), loaded_.end(), form));
    // The optional being set is what marks the form as on screen, even when the `done` inside it
    // is empty.
    showing_ = std::move(done);
    Log::write("Consent: form shown");
    if (Overlays* o = Overlays::current())
        o->add(kFormOverlay, [](const OverlayPainter& p) {
            p.fill({0, 0, Input::kScreenWidth, Input::kScreenHeight}, Color::rgb(0, 0, 0, 170));
            p.fill({80, 600, 920, 840}, Color::rgb(250, 250, 250));
            p.label({120, 640, 840, 110}, "TEST CONSENT FORM", 56, Color::rgb(30, 30, 30), true);
            p.label({120, 760, 840, 220},
                    "This game and its partners would like to use your data to show ads that suit you. You can change your choice later.",
                    40, Color::rgb(60, 60, 60));
            p.fill(kConsentButton, Color::rgb(40, 120, 220));
            p.label(kConsentButton, "Consent", 52, Color::white(), true);
            p.fill(kDeclineButton, Color::rgb(225, 228, 235));
            p.label(kDeclineButton, "Do not consent", 52, Color::rgb(40, 40, 40), true);
        });
}

// Needs a form on screen, since showing_ is read unchecked. The callback is moved out before the
// slot is cleared, and status and answer are in place before it is posted, so the owner reads the
// new values.
void ConsentDesktop::answer(bool consent) {
    Done done = std::move(*showing_);
    showing_.reset();
    consented_ = consent;
    status_ = Status::Obtained;
    Log::write(consent ? "Consent: given" : "Consent: refused");
    if (Overlays* o = Overlays::current()) o->remove(kFormOverlay);
    if (done) MainThreadQueue::post([done] { done(std::nullopt); });
}

void ConsentDesktop::update() {
    timers_.fireDue();

    if (!showing_) return;
    if (Input::pressedThisFrame()) {
        Input::setPressTakenByUi(true);
        Vec2 at = Input::position();
        // Returning right after an answer matters: the headless line below would otherwise answer
        // again with showing_ already empty. A tap beside both buttons is taken from the game but
        // leaves the form open.
        if (kConsentButton.contains(at)) return answer(true);
        if (kDeclineButton.contains(at)) return answer(false);
    }
    // With no one to tap, any setting other than "consent" or "wait" counts as a refusal.
    if (headless() && settings_.headlessAnswer != "wait") answer(settings_.headlessAnswer == "consent");
}

}  // namespace sluice

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/Consent.h"
#include "platform/render/OverlayPainter.h"
#include "platform/sdk/ServiceTimers.h"
#include "platform/sdk/ServicesSettings.h"

namespace sluice {

/// The desktop stand-in. An update says "required" when the settings say so, unless a debug
/// geography names this device (the first of the settings' test-device hashed ids): EEA makes it
/// required, outside the EEA not. Offline, the update and the load fail. The form is an overlay
/// with two buttons; headless it is answered by `consent.headlessAnswer` ("wait": by a tap).
class ConsentDesktop final : public Consent {
public:
    static constexpr OverlayPainter::Box kConsentButton{140, 1020, 800, 150};
    static constexpr OverlayPainter::Box kDeclineButton{140, 1220, 800, 150};

    explicit ConsentDesktop(ServicesSettings::ConsentPart settings);
    ~ConsentDesktop() override;

    void requestInfoUpdate(RequestParameters params, Done done) override;
    Status status() const override { return status_; }
    bool formAvailable() const override { return formAvailable_; }
    void loadForm(std::function<void(Form, std::optional<Error>)> done) override;
    void showForm(Form form, Done done) override;
    void update() override;

    bool formShowing() const { return showing_.has_value(); }
    /// The user's answer once the form was dismissed.
    std::optional<bool> consented() const { return consented_; }

private:
    void answer(bool consent);

    ServicesSettings::ConsentPart settings_;
    Status status_ = Status::Unknown;
    bool formAvailable_ = false;
    Form nextForm_ = 1;
    std::vector<Form> loaded_;
    std::optional<Done> showing_;
    std::optional<bool> consented_;
    ServiceTimers timers_;
};

}  // namespace sluice

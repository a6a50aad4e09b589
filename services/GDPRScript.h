#pragma once
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/sdk/Consent.h"

/// Asks for the player's consent once, at boot, when the consent service says it is required.
/// Nothing in the game waits for the answer.
class GDPRScript final : public sluice::Component {
    SLUICE_COMPONENT(GDPRScript)
public:
    /// The loaded form (0: none yet).
    sluice::Consent::Form _consentForm = 0;

    void awake() override;

    void OnConsentInfoUpdated(std::optional<sluice::Consent::Error> error);
    void LoadConsentForm();
    void OnLoadConsentForm(sluice::Consent::Form consentForm, std::optional<sluice::Consent::Error> error);
    void OnShowForm(std::optional<sluice::Consent::Error> error);

    void sceneftn();
    void sceneloadmainmenu1();
    void appopenads();
};

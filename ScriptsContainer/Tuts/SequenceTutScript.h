#pragma once
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Shows the hints under it one at a time, in the order of its children (the order of the
/// level's solution). The first shows at once; each next one once the one before has gone and
/// no control has acted for `quietTime` seconds, so it comes when its move is due, not while the
/// last move is still playing out. Nothing more shows once the mission is decided.
class SequenceTutScript final : public sluice::Component {
    SLUICE_COMPONENT(SequenceTutScript)
public:
    /// Seconds without a pin step, bar slide or rope cut before the next hint shows.
    float quietTime = 1.5f;

    void ControlActed();

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    std::size_t shown_ = 0;  // index of the hint now showing, or the last one shown
    float lastAction_ = 0;
};

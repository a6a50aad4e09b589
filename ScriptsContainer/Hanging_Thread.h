#pragma once
#include "ScriptsContainer/Tuts/TutorialWorkEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"
#include "platform/physics/RaycastHit.h"

/// A piece of rope: touching it cuts the whole rope (its parent, with everything under it) at
/// once, whatever the mission's outcome, with a snap and its two ends falling away.
class Hanging_Thread final : public sluice::Component {
    SLUICE_COMPONENT(Hanging_Thread)
public:
    /// Raised each time a rope piece is cut.
    static inline TutorialWorkEvent ActionPerformedTutorialWork;

    /// What lay under the finger at the last touch-down (on the layer "Rope").
    sluice::RaycastHit hit;

    void update() override;

private:
    /// Drops the two lengths of this piece on either side of `cutAt` (world), as loose sprites.
    void DropCutPieces(sluice::Vec2 cutAt);
};

#pragma once
#include "ScriptsContainer/Tuts/TutorialWorkEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/RaycastHit.h"

/// A part of a sliding bar: a tap on the bar slides its box, over half a second, to the stop on
/// the side of the centre node where the box stands. Sits on a child of the box.
class Slideable_Stick final : public sluice::Component {
    SLUICE_COMPONENT(Slideable_Stick)
public:
    /// Raised each time a bar part starts a slide.
    static inline TutorialWorkEvent ActionPerformedTutorialWork;

    sluice::Ref<sluice::SceneObject> boxArea;
    /// What lay under the finger at the last touch-down (on the layer "Ignore Raycast").
    sluice::RaycastHit raycastHit;
    sluice::Ref<sluice::SceneObject> leftNode;
    sluice::Ref<sluice::SceneObject> rightNode;
    sluice::Ref<sluice::SceneObject> centerNode;
    bool relocating = false;
    /// true: the x axis picks the stop; false: the y axis.
    bool checkPerpendicular = true;

    /// Slides `thisTransform` from `startPos` to `endPos` (local positions) over `time` seconds.
    sluice::Routine RelocateThis(sluice::Ref<sluice::SceneObject> thisTransform, sluice::Vec3 startPos, sluice::Vec3 endPos,
                                 float time);

    void start() override;
    void update() override;
};

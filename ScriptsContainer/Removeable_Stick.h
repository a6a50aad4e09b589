#pragma once
#include <vector>

#include "ScriptsContainer/Tuts/TutorialWorkEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/physics/RaycastHit.h"

/// A pin the player pulls out with a quick swipe along it. It slides out about nine units and
/// stays; a swipe the wrong way, or one while something draggable sits in front of its tip,
/// makes it knock in its seat instead. All pins share the four swipe flags.
class Removeable_Stick final : public sluice::Component {
    SLUICE_COMPONENT(Removeable_Stick)
public:
    /// Raised in every frame in which a pin takes a travel step.
    static inline TutorialWorkEvent ActionPerformedTutorialWork;
    /// Longest swipe, scaled seconds.
    static constexpr float Drag_Max_Time = 0.5f;
    /// Shortest swipe, in screen widths.
    static constexpr float Drag_Min_Distance = 0.035f;
    static inline bool dragRight = false;
    static inline bool dragLeft = false;
    static inline bool dragUp = false;
    static inline bool dragDown = false;

    sluice::Ref<sluice::SceneObject> end;
    sluice::Ref<sluice::SceneObject> start;
    sluice::Ref<sluice::SceneObject> boundaryEdge;
    float sensitivity = 10;
    /// Pointer at touch-down in screen widths, y up.
    sluice::Vec2 startPos;
    float startTime = 0;
    std::vector<sluice::Vec3> waypoints;
    int current = 0;
    float WPradius = 1;
    /// What lay under the finger at the last touch-down (on the layer "Drag"). It is kept across
    /// frames: read its object through hitObject(), which knows when that object is gone.
    sluice::RaycastHit hit;
    /// What the last edge test found in front of the tip (read it through hitEdgeObject()).
    sluice::RaycastHit _hitEdge;
    bool isShake = false;
    bool isMoving = false;

    void GetFollowNodes();
    void Relocating();
    sluice::Routine Vibrating(sluice::Ref<sluice::SceneObject> thisTransform);

    void awake() override;
    void update() override;

    /// The object `hit` holds, or nullptr (also once that object is gone).
    sluice::SceneObject* hitObject() const { return hitObject_.get(); }
    sluice::SceneObject* hitEdgeObject() const { return hitEdgeObject_.get(); }

private:
    static void ClearDragFlags();
    void SetHit(const sluice::RaycastHit& h);
    void EmptyHit();
    bool HitNamesThis() const;
    void Move();
    /// Moves or knocks the pin on the released swipe's flags (the pin's four direction tests).
    void ActOnSwipe();

    sluice::Ref<sluice::SceneObject> hitObject_;
    sluice::Ref<sluice::SceneObject> hitEdgeObject_;
    /// The pointer at touch-down in screen pixels: a swipe is measured from here.
    sluice::Vec2 startPixels_;
};

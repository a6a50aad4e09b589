#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Mission select: tabs of twenty mission buttons, open, closed or opened by a video.
class Mission_Navigator final : public sluice::Component {
    SLUICE_COMPONENT(Mission_Navigator)
public:
    /// Redraws the tab caption and every button from the store.
    void ChangeMissionObjectInformation();
    /// A rewarded video was watched for the mission after the newest open one.
    void UnlockLevelOnAdReward();
};

#pragma once
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/ui/Text.h"

/// Mission select: tabs of twenty mission buttons, open, closed or opened by a video.
class Mission_Navigator final : public sluice::Component {
    SLUICE_COMPONENT(Mission_Navigator)
public:
    /// The buttons of one tab (the children of "MissionsTab"), filled when the panel starts.
    std::vector<sluice::Ref<sluice::SceneObject>> missionsList = std::vector<sluice::Ref<sluice::SceneObject>>(20);
    int selectedTab = 0;
    int allTabs = 5;
    sluice::Ref<sluice::Text> tabText;
    sluice::SpriteRef openMissionSprite;
    sluice::SpriteRef closedMissionSprite;
    sluice::SpriteRef adButtonSprite;

    /// The panel opens on the tab of the next mission to open.
    void awake() override;
    void start() override;

    /// Button `_level` (1 to 20) of the tab on show: plays it, asks for a video, or only clicks.
    void GetMissionByIndex(int _level);
    void TabUpcoming();
    void TabPrevious();
    /// Redraws the tab caption and every button from the store.
    void ChangeMissionObjectInformation();
    /// A rewarded video was watched for the mission after the newest open one.
    void UnlockLevelOnAdReward();
    /// The last active object named `_name` in the panel, the panel included (depth first).
    sluice::SceneObject* SelectTheChild(const std::string& _name) const;
};

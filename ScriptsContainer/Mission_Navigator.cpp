/*
 * Shows one tab of mission buttons at a time and draws each as open, closed or to be opened by a
 * video, from the stored values "ClosedMission" and "UnlockAllMissions". awake() picks the tab and
 * start() collects the buttons; after that, a change of tab or a newly opened mission ends in
 * ChangeMissionObjectInformation(), which redraws them. A button press goes through
 * GetMissionByIndex(), which turns the place in the tab into a mission number.
 * UnlockLevelOnAdReward() is the step that raises "ClosedMission"; the rest of the code here only
 * reads it.
 */
#include "ScriptsContainer/Mission_Navigator.h"


#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/Mission_Controller.h"
#include "ScriptsContainer/SceneCalls.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/Image.h"
#include "services/AdsController.h"
#include "services/ShowToast.h"

SLUICE_DESCRIBE(Mission_Navigator) {
    d.field("missionsList", &Mission_Navigator::missionsList);
    d.field("selectedTab", &Mission_Navigator::selectedTab);
    d.field("allTabs", &Mission_Navigator::allTabs);
    d.field("tabText", &Mission_Navigator::tabText);
    d.field("openMissionSprite", &Mission_Navigator::openMissionSprite);
    d.field("closedMissionSprite", &Mission_Navigator::closedMissionSprite);
    d.field("adButtonSprite", &Mission_Navigator::adButtonSprite);
    d.op("GetMissionByIndex", &Mission_Navigator::GetMissionByIndex);
    d.op("TabUpcoming", &Mission_Navigator::TabUpcoming);
    d.op("TabPrevious", &Mission_Navigator::TabPrevious);
    d.op("ChangeMissionObjectInformation", &Mission_Navigator::ChangeMissionObjectInformation);
    d.op("UnlockLevelOnAdReward", &Mission_Navigator::UnlockLevelOnAdReward);
}

namespace {

using sluice::Prefs;
using sluice::SceneObject;

// Twenty buttons a tab, whatever the list holds when the panel is created.
constexpr int kButtonsPerTab = 20;

// Gives nullptr when the button, its child or the image is missing, so callers can pass over a
// button without a picture.
sluice::Image* background(SceneObject* button) {
    if (!button) return nullptr;
    auto* bg = button->childByName("BtnBGOpen");
    return bg ? bg->getComponent<sluice::Image>() : nullptr;
}

void setBackground(SceneObject* button, const sluice::SpriteRef& sprite) {
    if (auto* img = background(button)) img->setSprite(sprite);
}

// Visits a parent before its children and overwrites `found` at each match, so the last match in
// that order wins. An inactive object ends the search of its whole branch, even if a child of it
// is active itself.
void findLast(SceneObject& o, const std::string& name, SceneObject*& found) {
    if (!o.activeSelf()) return;
    if (o.name() == name) found = &o;
    for (auto& ch : o.children()) findLast(*ch, name, found);
}

}  // namespace

// The tab of the next mission to open.
void Mission_Navigator::awake() {
    // Whole division finds the tab: 19 gives tab 0 (mission 20 is next), 20 gives tab 1 (mission
    // 21). With five tabs, 100 gives 5, which the redraw pulls back to 4.
    selectedTab = Prefs::instance().getInt("ClosedMission") / kButtonsPerTab;
}

void Mission_Navigator::start() {
    if (SceneObject* tab = SelectTheChild("MissionsTab")) {
        // The list grows but does not shrink: with fewer children the spare slots stay as they
        // are, and the redraw skips empty ones. Its size also serves as the number of missions per
        // tab in the numbering.
        if (missionsList.size() < tab->childCount()) missionsList.resize(tab->childCount());
        for (std::size_t i = 0; i < tab->childCount(); ++i) missionsList[i].reset(tab->child(i));
    }
    ChangeMissionObjectInformation();
}

SceneObject* Mission_Navigator::SelectTheChild(const std::string& _name) const {
    SceneObject* found = nullptr;
    findLast(object(), _name, found);
    return found;
}

void Mission_Navigator::ChangeMissionObjectInformation() {
    const int L = static_cast<int>(missionsList.size());
    const int T = allTabs;
    // Every mission open: the tab of "ClosedMission" + 1 is one past the last.
    if (selectedTab == T) selectedTab = T - 1;
    if (tabText) tabText->setText("TAB " + std::to_string(selectedTab + 1));
    auto& prefs = Prefs::instance();
    const int C = prefs.getInt("ClosedMission");
    const int U = prefs.getInt("UnlockAllMissions");

    for (int i = 0; i < L; ++i) {
        SceneObject* button = missionsList[i].get();
        if (!button) continue;
        // Mission numbers start at 1: with 20 buttons, tab 1 and i = 4 this is 20 + 4 + 1 = 25.
        const int n = L * selectedTab + i + 1;
        if (auto* no = button->childByName("MissionNo"))
            if (auto* text = no->getComponent<sluice::Text>()) text->setText(std::to_string(n));
        const bool open = n <= C || U == 1;
        SceneCalls::setChildActive(button, "MissionNo", open);
        SceneCalls::setChildActive(button, "MissionText", open);
        setBackground(button, open ? openMissionSprite : closedMissionSprite);
    }

    // The hint about the video speaks of the video tile: it shows only on that tile's tab.
    SceneObject* hint = object().find("Window/Hint");
    // Hidden first, so that each early return below leaves it hidden.
    if (hint) hint->setActive(false);
    if (U == 1) return;
    if (C >= T * L) return;
    // Keeps the remainder below from dividing by zero and the index from going negative.
    if (L == 0 || C < 0) return;
    // The next mission to open gets the video button, when it is on this tab.
    const int k = C % L;
    SceneObject* button = missionsList[k].get();
    auto* img = background(button);
    // The loop above has just set the sprites, so an open one here means that slot k is an open
    // mission of an earlier tab. With C = 24 and L = 20, k is 4, which on tab 0 is mission 5.
    if (!img || img->sprite() == openMissionSprite) return;
    // Rules out later tabs, where slot k is closed too: for C = 24, tab 2 gives 4 + 40 = 44, and
    // only tab 1 gives 24.
    if (static_cast<int>(button->siblingIndex()) + selectedTab * L != C) return;
    img->setSprite(adButtonSprite);
    SceneCalls::setChildActive(button, "MissionNo", false);
    SceneCalls::setChildActive(button, "MissionText", false);
    if (hint) hint->setActive(true);
}

// With 24 stored, missions up to 24 are played, 25 asks for a video, and 26 onwards only click and
// log, unless all missions are unlocked.
void Mission_Navigator::GetMissionByIndex(int _level) {
    ServiceCalls::play(&Audio_Controller::_click);
    const int L = static_cast<int>(missionsList.size());
    const int n = _level + selectedTab * L;
    auto& prefs = Prefs::instance();
    const int C = prefs.getInt("ClosedMission");
    const int U = prefs.getInt("UnlockAllMissions");
    if (n <= C || U == 1) {
        if (auto* menu = Display_Controller::_instance) menu->GetMission(n);
    } else if (n == C + 1) {
        if (sluice::Device::networkReachable()) {
            if (auto* ads = AdsController::Instance) {
                // Raised before the ad is asked for, so it is already set while the ad runs. The
                // mission is not opened here; that is left to UnlockLevelOnAdReward().
                ads->unlockLevelOnAdBool = true;
                ads->ShowRewardedVideoAd();
            }
            sluice::Log::write("Give reward here!");
        } else {
            ShowToast::showToastMessage("No Internet Available!");
        }
    }
    // The button's place in its tab, not the mission number.
    sluice::Analytics::logEvent("clicked_btn_level" + std::to_string(_level));
}

void Mission_Navigator::TabUpcoming() {
    ServiceCalls::play(&Audio_Controller::_click);
    ServiceCalls::mediumHaptic();
    // The click and haptic come on the last tab too; only the move stops there.
    if (selectedTab < allTabs - 1) {
        selectedTab++;
        ChangeMissionObjectInformation();
    }
}

void Mission_Navigator::TabPrevious() {
    ServiceCalls::play(&Audio_Controller::_click);
    ServiceCalls::mediumHaptic();
    if (selectedTab > 0) {
        selectedTab--;
        ChangeMissionObjectInformation();
    }
}

// The tab on show stays: when the counter goes from 19 to 20, tab 0 is redrawn with no video
// button, since mission 21 is on the next tab.
void Mission_Navigator::UnlockLevelOnAdReward() {
    auto& prefs = Prefs::instance();
    const int C = prefs.getInt("ClosedMission");
    if (C < Mission_Controller::kMissions) prefs.setInt("ClosedMission", C + 1);
    const int S = prefs.getInt("SelectedMission", 1);
    // Moves on even when the counter above is at its limit, and goes round to 1 after the last
    // mission.
    prefs.setInt("SelectedMission", S < Mission_Controller::kMissions ? S + 1 : 1);
    prefs.save();
    ChangeMissionObjectInformation();
}

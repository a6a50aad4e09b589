/*
 * Opens and closes the store panel and switches between its three tabs, each a parent object with
 * its own list of items. Opening shows the coins tab and, after a delay, pops its items through
 * PopItems; a tab button goes through SwitchTab, which shrinks the items of the three lists, shows
 * one parent and pops that tab's items. Closing ends in DeactivateObject, which puts the tabs back
 * to coins and turns the whole store off.
 */
#include "ScriptsContainer/Animations/StorePanelAnimScript.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdk/Analytics.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

using sluice::Ref;
using sluice::SceneObject;
using Items = std::vector<Ref<SceneObject>>;

SLUICE_DESCRIBE(StorePanelAnimScript) {
    d.field("fadeTime", &StorePanelAnimScript::fadeTime);
    d.field("canvasGroup", &StorePanelAnimScript::canvasGroup);
    d.field("rectTransform", &StorePanelAnimScript::rectTransform);
    d.field("parentObject", &StorePanelAnimScript::parentObject);
    d.field("coinsPanelParent", &StorePanelAnimScript::coinsPanelParent);
    d.field("bgsPanelParent", &StorePanelAnimScript::bgsPanelParent);
    d.field("envsPanelParent", &StorePanelAnimScript::envsPanelParent);
    d.field("coinsPanelObjs", &StorePanelAnimScript::coinsPanelObjs);
    d.field("bgsPanelObjs", &StorePanelAnimScript::bgsPanelObjs);
    d.field("envsPanelObjs", &StorePanelAnimScript::envsPanelObjs);
    d.op("PanelFadeIn", &StorePanelAnimScript::PanelFadeIn);
    d.op("PanelFadeOut", &StorePanelAnimScript::PanelFadeOut);
    d.op("ButtonObjectsAnimations", &StorePanelAnimScript::ButtonObjectsAnimations);
    d.op("clickedstore", &StorePanelAnimScript::clickedstore);
    // This operation and DeactivateObject are also started by name through invoke, so the text
    // here and there must stay the same.
    d.op("ItemAnimateAfterFadeIn", &StorePanelAnimScript::ItemAnimateAfterFadeIn);
    d.op("DeactivateObject", &StorePanelAnimScript::DeactivateObject);
}

namespace {

using ServiceCalls::play;

void setActive(const Ref<SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

}  // namespace

void StorePanelAnimScript::PanelFadeIn() {
    // Alpha and position are reset before parentObject is switched on, so the panel does not come
    // up as it was last left.
    if (canvasGroup) canvasGroup->setAlpha(0);
    if (rectTransform) rectTransform->setAnchoredPosition({0, -3000});
    setActive(parentObject, true);
    setActive(coinsPanelParent, true);
    setActive(bgsPanelParent, false);
    setActive(envsPanelParent, false);
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, 0}, fadeTime);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 1, fadeTime);
    for (auto& item : coinsPanelObjs)
        if (item) item->setLocalScale({0, 0});
    // The delay is a fixed 0.4 s, equal to the default fadeTime. With a longer fadeTime the coins
    // would pop while the panel is still moving.
    invoke("ItemAnimateAfterFadeIn", 0.4f);
    play(&Audio_Controller::_bigKnife);
}

void StorePanelAnimScript::ItemAnimateAfterFadeIn() { startRoutine(PopItems(coinsPanelObjs)); }

sluice::Routine StorePanelAnimScript::PopItems(Items items) {
    // Items start about 0.08 s apart while each takes 0.2 s to grow, so neighbours overlap. The
    // fourth starts at about 0.24 s.
    for (auto& item : items) {
        if (item) sluice::Tweens::scale(*item, {1, 1}, 0.2f).setEase("OutBounce");
        co_await sluice::WaitForSeconds{0.08f};
        play(&Audio_Controller::_popup);
    }
}

void StorePanelAnimScript::PanelFadeOut() {
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, -3000}, fadeTime);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 0, fadeTime);
    // Has to come after the slide and fade, or the store would vanish halfway. With the default
    // fadeTime of 0.4 s there are 0.2 s to spare; a fadeTime above 0.6 would need a longer delay
    // here.
    invoke("DeactivateObject", 0.6f);
    play(&Audio_Controller::_bigKnife);
}

void StorePanelAnimScript::DeactivateObject() {
    setActive(coinsPanelParent, true);
    setActive(bgsPanelParent, false);
    setActive(envsPanelParent, false);
    setActive(parentObject, false);
}

void StorePanelAnimScript::ButtonObjectsAnimations(int index) {
    play(&Audio_Controller::_click);
    ServiceCalls::mediumHaptic();
    startRoutine(SwitchTab(index));
}

sluice::Routine StorePanelAnimScript::SwitchTab(int index) {
    // Items of the hidden tabs are shrunk too, so whichever tab is chosen next starts from
    // nothing.
    for (const Items* list : {&coinsPanelObjs, &bgsPanelObjs, &envsPanelObjs})
        for (auto& item : *list)
            if (item) sluice::Tweens::scale(*item, {0, 0}, 0);
    const Items* pops = nullptr;
    switch (index) {
    case 1: pops = &coinsPanelObjs; break;
    case 2: pops = &bgsPanelObjs; break;
    case 3: pops = &envsPanelObjs; break;
    // Leaves before the parents are touched, so an unknown index keeps the current tab showing,
    // with its items shrunk.
    default: co_return;
    }
    setActive(coinsPanelParent, index == 1);
    setActive(bgsPanelParent, index == 2);
    setActive(envsPanelParent, index == 3);
    // The loop below waits between items, so it walks its own copy and a change to the member list
    // in the meantime cannot upset it.
    Items items = *pops;
    for (auto& item : items) {
        if (item) sluice::Tweens::scale(*item, {1, 1}, 0.2f).setEase("OutBounce");
        co_await sluice::WaitForSeconds{0.08f};
        play(&Audio_Controller::_popup);
    }
}

// Records the press for analytics and nothing more; opening the panel is PanelFadeIn's job.
void StorePanelAnimScript::clickedstore() { sluice::Analytics::logEvent("store_btn_clicked"); }

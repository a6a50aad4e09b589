/*
 * Brings a panel up from 3000 units below its resting place while it fades in, pops its listed
 * items one after another, and later runs the slide and fade backwards before switching the panel
 * off. Opening starts PopItems as a routine, so the items appear after PanelFadeIn has already
 * returned. References that are not set are skipped. The two wait methods play nothing themselves
 * but schedule a fade by its registered name.
 */
#include "ScriptsContainer/Animations/GeneralPanelAnim.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

SLUICE_DESCRIBE(GeneralPanelAnim) {
    d.field("fadeTime", &GeneralPanelAnim::fadeTime);
    d.field("parentObject", &GeneralPanelAnim::parentObject);
    d.field("canvasGroup", &GeneralPanelAnim::canvasGroup);
    d.field("rectTransform", &GeneralPanelAnim::rectTransform);
    d.field("poppingObjects", &GeneralPanelAnim::poppingObjects);
    d.op("PanelFadeIn", &GeneralPanelAnim::PanelFadeIn);
    d.op("PanelFadeOut", &GeneralPanelAnim::PanelFadeOut);
    d.op("waitandplayfadein", &GeneralPanelAnim::waitandplayfadein);
    d.op("waitandplayfadeout", &GeneralPanelAnim::waitandplayfadeout);
}

namespace {

using ServiceCalls::play;

}  // namespace

void GeneralPanelAnim::PanelFadeIn() {
    if (parentObject) parentObject->setActive(true);
    if (canvasGroup) canvasGroup->object().setActive(true);
    if (rectTransform) rectTransform->object().setActive(true);
    // The start values are written before the tweens are created, because the same panel may still
    // hold the end values of its last showing.
    if (canvasGroup) canvasGroup->setAlpha(0);
    if (rectTransform) rectTransform->setAnchoredPosition({0, -3000});
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, 0}, fadeTime);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 1, fadeTime);
    for (auto& item : poppingObjects)
        if (item) item->setLocalScale({0, 0});
    sluice::Log::write("setting screen open");
    startRoutine(PopItems());
    play(&Audio_Controller::_bigKnife);
}

sluice::Routine GeneralPanelAnim::PopItems() {
    // Equals the default fadeTime but is not tied to it, so a panel with a longer fadeTime pops
    // its items while still sliding. The third item starts at about 0.4 + 2 * 0.05 = 0.5 s.
    co_await sluice::WaitForSeconds{0.4f};
    auto items = poppingObjects;
    for (auto& item : items) {
        if (item) sluice::Tweens::scale(*item, {1, 1}, 0.2f).setEase("OutBounce");
        co_await sluice::WaitForSeconds{0.05f};
        play(&Audio_Controller::_popup);
    }
}

void GeneralPanelAnim::PanelFadeOut() {
    if (canvasGroup) canvasGroup->setAlpha(1);
    if (rectTransform) rectTransform->setAnchoredPosition({0, 0});
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, -3000}, fadeTime);
    if (canvasGroup) {
        sluice::Ref<sluice::CanvasGroup> group = canvasGroup;
        sluice::Ref<sluice::RectTransform> rect = rectTransform;
        sluice::Ref<sluice::SceneObject> parent = parentObject;
        // The fade has its own fixed length: with fadeTime at 0.4 the panel is transparent and
        // switched off about halfway through the slide. The callback runs after this method has
        // returned, so it holds its own references.
        sluice::Tweens::fade(*canvasGroup, 0, 0.21f).onComplete([group, rect, parent] {
            if (group) group->object().setActive(false);
            if (rect) rect->object().setActive(false);
            if (parent) parent->setActive(false);
        });
    }
    play(&Audio_Controller::_bigKnife);
}

void GeneralPanelAnim::waitandplayfadein(float waitTime) { invoke("PanelFadeIn", waitTime); }
void GeneralPanelAnim::waitandplayfadeout(float waitTime) { invoke("PanelFadeOut", waitTime); }

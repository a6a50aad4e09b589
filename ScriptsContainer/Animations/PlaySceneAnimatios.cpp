/*
 * Runs one shared slide-and-fade for three screens of the play scene: paused, complete and failed.
 * The public calls pick a screen's group, rectangle and items and hand them to PanelFadeIn or
 * PanelFadeOut, which start routines for the delayed part: popping the items or switching the
 * panel off. The pause screen also stops game time, a moment after it opens, and TimeScaleToOne
 * starts it again. The time scale is global, so it reaches well beyond these panels.
 */
#include "ScriptsContainer/Animations/PlaySceneAnimatios.h"

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/ServiceCalls.h"
#include "ScriptsContainer/Game_App_Controller.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

using sluice::Ref;
using sluice::SceneObject;
using Items = std::vector<Ref<SceneObject>>;

SLUICE_DESCRIBE(PlaySceneAnimatios) {
    d.field("fadeTime", &PlaySceneAnimatios::fadeTime);
    d.field("canvasGroupPausedScreen", &PlaySceneAnimatios::canvasGroupPausedScreen);
    d.field("rectTransformPausedScreen", &PlaySceneAnimatios::rectTransformPausedScreen);
    d.field("animItemsPausedScreen", &PlaySceneAnimatios::animItemsPausedScreen);
    d.field("canvasGroupCompleteScreen", &PlaySceneAnimatios::canvasGroupCompleteScreen);
    d.field("rectTransformCompleteScreen", &PlaySceneAnimatios::rectTransformCompleteScreen);
    d.field("animItemsCompleteScreen", &PlaySceneAnimatios::animItemsCompleteScreen);
    d.field("canvasGroupFailedScreen", &PlaySceneAnimatios::canvasGroupFailedScreen);
    d.field("rectTransformFailedScreen", &PlaySceneAnimatios::rectTransformFailedScreen);
    d.field("animItemsFailedScreen", &PlaySceneAnimatios::animItemsFailedScreen);
    d.op("FadeInPauseCall", &PlaySceneAnimatios::FadeInPauseCall);
    d.op("FadeInCompleteCall", &PlaySceneAnimatios::FadeInCompleteCall);
    d.op("FadeInFailedCall", &PlaySceneAnimatios::FadeInFailedCall);
    d.op("FadeOutPauseCall", &PlaySceneAnimatios::FadeOutPauseCall);
    d.op("FadeOutCompleteCall", &PlaySceneAnimatios::FadeOutCompleteCall);
    d.op("FadeOutFailedCall", &PlaySceneAnimatios::FadeOutFailedCall);
    // This name and "timescaleone" are also passed as text to invoke further down, so a rename has
    // to change both places.
    d.op("TimeScaleToZero", &PlaySceneAnimatios::TimeScaleToZero);
    d.op("TimeScaleToOne", &PlaySceneAnimatios::TimeScaleToOne);
    d.op("timescaleone", &PlaySceneAnimatios::timescaleone);
}

namespace {

using ServiceCalls::play;

// The group and the rectangle may sit on different objects, so both are switched; an unset one is
// skipped.
void setPanelActive(const Ref<sluice::CanvasGroup>& group, const Ref<sluice::RectTransform>& rect, bool on) {
    if (group) group->object().setActive(on);
    if (rect) rect->object().setActive(on);
}

}  // namespace

void PlaySceneAnimatios::PanelFadeIn(Ref<sluice::CanvasGroup> canvasGroup, Ref<sluice::RectTransform> rectTransform,
                                     const Items& objsArray) {
    // The panel is off while its start values are set and comes back on once alpha, position and
    // item scales are in place, so it appears transparent and below the screen, not as it was last
    // left.
    setPanelActive(canvasGroup, rectTransform, false);
    if (canvasGroup) canvasGroup->setAlpha(0);
    if (rectTransform) rectTransform->setAnchoredPosition({0, -3000});
    // The panel comes in even while the pause has stopped time.
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, 0}, fadeTime).setUnscaled(true);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 1, fadeTime).setUnscaled(true);
    for (auto& item : objsArray)
        if (item) item->setLocalScale({0, 0});
    setPanelActive(canvasGroup, rectTransform, true);
    // PopItems takes its list by value: the routine goes on after this call has returned and must
    // not depend on the caller's reference.
    startRoutine(PopItems(objsArray));
    play(&Audio_Controller::_bigKnife);
}

sluice::Routine PlaySceneAnimatios::PopItems(Items items) {
    // A fixed wait that equals the default fadeTime, so the pops begin as the slide ends; changing
    // fadeTime does not move it.
    co_await sluice::WaitForSeconds{0.4f};
    for (auto& item : items) {
        if (item) sluice::Tweens::scale(*item, {1, 1}, 0.2f).setEase("OutBounce").setUnscaled(true);
        // The wait and the sound sit outside the null check, so an unset entry still takes its
        // 0.05 s turn and is heard.
        co_await sluice::WaitForSeconds{0.05f};
        play(&Audio_Controller::_popup);
    }
}

void PlaySceneAnimatios::PanelFadeOut(Ref<sluice::CanvasGroup> canvasGroup, Ref<sluice::RectTransform> rectTransform,
                                      const Items& objsArray) {
    for (auto& item : objsArray)
        if (item) sluice::Tweens::scale(*item, {0, 0}, 0.4f).setEase("OutBounce");
    // Puts the panel at its fully open state first, so closing it in the middle of its entrance
    // still starts from full alpha and the resting position.
    if (canvasGroup) canvasGroup->setAlpha(1);
    if (rectTransform) rectTransform->setAnchoredPosition({0, 0});
    // The slide lasts 0.5 s, but SwitchOff hides the panel after 0.4 s, so its last tenth of a
    // second is not seen. Unlike the tweens in PanelFadeIn, the ones here are not set to unscaled
    // time.
    if (rectTransform) sluice::Tweens::anchorMove(*rectTransform, {0, -3000}, 0.5f);
    if (canvasGroup) sluice::Tweens::fade(*canvasGroup, 0, fadeTime);
    startRoutine(SwitchOff(canvasGroup, rectTransform));
    play(&Audio_Controller::_bigKnife);
}

// Both references are taken by value because they are used after the wait, when PanelFadeOut has
// long returned.
sluice::Routine PlaySceneAnimatios::SwitchOff(Ref<sluice::CanvasGroup> canvasGroup, Ref<sluice::RectTransform> rectTransform) {
    co_await sluice::WaitForSeconds{0.4f};
    setPanelActive(canvasGroup, rectTransform, false);
}

void PlaySceneAnimatios::FadeInPauseCall() {
    // Either flag blocks the pause panel, and with it the delayed time stop. Without a game
    // controller the panel opens as usual.
    if (auto* game = Game_App_Controller::instance; game && (game->missionFinished || game->missionSuccessful)) return;
    PanelFadeIn(canvasGroupPausedScreen, rectTransformPausedScreen, animItemsPausedScreen);
    // The delay leaves room for the entrance: with the default fadeTime the panel is in place at
    // 0.4 s, which is also when the first item pops, and time stops at 0.7 s.
    invoke("TimeScaleToZero", 0.7f);
}

// Neither this call nor the failed one touches the time scale, so the scene behind those panels
// keeps running.
void PlaySceneAnimatios::FadeInCompleteCall() {
    PanelFadeIn(canvasGroupCompleteScreen, rectTransformCompleteScreen, animItemsCompleteScreen);
}
void PlaySceneAnimatios::FadeInFailedCall() {
    PanelFadeIn(canvasGroupFailedScreen, rectTransformFailedScreen, animItemsFailedScreen);
}
void PlaySceneAnimatios::FadeOutPauseCall() {
    PanelFadeOut(canvasGroupPausedScreen, rectTransformPausedScreen, animItemsPausedScreen);
}
void PlaySceneAnimatios::FadeOutCompleteCall() {
    PanelFadeOut(canvasGroupCompleteScreen, rectTransformCompleteScreen, animItemsCompleteScreen);
}
void PlaySceneAnimatios::FadeOutFailedCall() {
    PanelFadeOut(canvasGroupFailedScreen, rectTransformFailedScreen, animItemsFailedScreen);
}

void PlaySceneAnimatios::TimeScaleToZero() { sluice::Time::setTimeScale(0); }

void PlaySceneAnimatios::TimeScaleToOne() {
    sluice::Time::setTimeScale(1);
    // Set again a moment later, in case the pause panel's own stop was still pending.
    invoke("timescaleone", 0.3f);
}

void PlaySceneAnimatios::timescaleone() { sluice::Time::setTimeScale(1); }

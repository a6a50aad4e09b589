#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

/// Slides and fades the play scene's pause, complete and failed panels, pops their items and
/// pauses the game behind the pause panel.
class PlaySceneAnimatios final : public sluice::Component {
    SLUICE_COMPONENT(PlaySceneAnimatios)
public:
    float fadeTime = 0.4f;
    sluice::Ref<sluice::CanvasGroup> canvasGroupPausedScreen;
    sluice::Ref<sluice::RectTransform> rectTransformPausedScreen;
    std::vector<sluice::Ref<sluice::SceneObject>> animItemsPausedScreen;
    sluice::Ref<sluice::CanvasGroup> canvasGroupCompleteScreen;
    sluice::Ref<sluice::RectTransform> rectTransformCompleteScreen;
    std::vector<sluice::Ref<sluice::SceneObject>> animItemsCompleteScreen;
    sluice::Ref<sluice::CanvasGroup> canvasGroupFailedScreen;
    sluice::Ref<sluice::RectTransform> rectTransformFailedScreen;
    std::vector<sluice::Ref<sluice::SceneObject>> animItemsFailedScreen;

    /// Slides the panel up while it fades in (both unaffected by the pause), then pops its items.
    void PanelFadeIn(sluice::Ref<sluice::CanvasGroup> canvasGroup, sluice::Ref<sluice::RectTransform> rectTransform,
                     const std::vector<sluice::Ref<sluice::SceneObject>>& objsArray);
    /// Shrinks the items, slides the panel down, fades it out and switches it off 0.4 s later.
    void PanelFadeOut(sluice::Ref<sluice::CanvasGroup> canvasGroup, sluice::Ref<sluice::RectTransform> rectTransform,
                      const std::vector<sluice::Ref<sluice::SceneObject>>& objsArray);

    /// No pause once the mission is over; otherwise the pause panel and time stopped 0.7 s later.
    void FadeInPauseCall();
    void FadeInCompleteCall();
    void FadeInFailedCall();
    void FadeOutPauseCall();
    void FadeOutCompleteCall();
    void FadeOutFailedCall();
    void TimeScaleToZero();
    /// Time runs again now and once more 0.3 s later.
    void TimeScaleToOne();
    void timescaleone();

private:
    sluice::Routine PopItems(std::vector<sluice::Ref<sluice::SceneObject>> items);
    sluice::Routine SwitchOff(sluice::Ref<sluice::CanvasGroup> canvasGroup, sluice::Ref<sluice::RectTransform> rectTransform);
};

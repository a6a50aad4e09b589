#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

/// Slides and fades one menus panel in and out and pops its items.
class GeneralPanelAnim final : public sluice::Component {
    SLUICE_COMPONENT(GeneralPanelAnim)
public:
    float fadeTime = 0.4f;
    sluice::Ref<sluice::SceneObject> parentObject;
    sluice::Ref<sluice::CanvasGroup> canvasGroup;
    sluice::Ref<sluice::RectTransform> rectTransform;
    std::vector<sluice::Ref<sluice::SceneObject>> poppingObjects;

    void PanelFadeIn();
    /// Slides down and fades out; the panel and its parent switch off when the fade ends.
    void PanelFadeOut();
    void waitandplayfadein(float waitTime);
    void waitandplayfadeout(float waitTime);

private:
    sluice::Routine PopItems();
};

#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

/// The store panel: slides and fades in on its coins tab, switches tabs with pops, slides out.
class StorePanelAnimScript final : public sluice::Component {
    SLUICE_COMPONENT(StorePanelAnimScript)
public:
    float fadeTime = 0.4f;
    sluice::Ref<sluice::CanvasGroup> canvasGroup;
    sluice::Ref<sluice::RectTransform> rectTransform;
    sluice::Ref<sluice::SceneObject> parentObject;
    sluice::Ref<sluice::SceneObject> coinsPanelParent;
    sluice::Ref<sluice::SceneObject> bgsPanelParent;
    sluice::Ref<sluice::SceneObject> envsPanelParent;
    std::vector<sluice::Ref<sluice::SceneObject>> coinsPanelObjs;
    std::vector<sluice::Ref<sluice::SceneObject>> bgsPanelObjs;
    std::vector<sluice::Ref<sluice::SceneObject>> envsPanelObjs;

    void PanelFadeIn();
    void PanelFadeOut();
    /// Tab 1 coins, 2 backgrounds, 3 environments; any other index only shrinks every item.
    void ButtonObjectsAnimations(int index);
    void clickedstore();
    void ItemAnimateAfterFadeIn();
    /// Leaves the coins tab selected for the next opening and switches the store off.
    void DeactivateObject();

private:
    sluice::Routine PopItems(std::vector<sluice::Ref<sluice::SceneObject>> items);
    sluice::Routine SwitchTab(int index);
};

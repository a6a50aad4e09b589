#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

class Mission_Navigator;

/// The store panel: six backgrounds and six environments bought for coins and selected with a
/// tap, the free coin grant, remove-ads and unlock-all items, and the pop-ups that confirm a
/// purchase or say the coins are short. Ownership, selection and balance live in the store file.
class Store_Manager final : public sluice::Component {
    SLUICE_COMPONENT(Store_Manager)
public:
    /// The object a "Store" request from the play scene opens.
    static constexpr const char* kStorePanelName = "StorePanel";

    static inline Store_Manager* instance = nullptr;

    std::vector<sluice::Ref<sluice::SceneObject>> bgButtonObjs;
    std::vector<sluice::Ref<sluice::SceneObject>> envButtonObjs;
    sluice::Ref<sluice::CanvasGroup> purchasePopupCanvasGroup;
    sluice::Ref<sluice::SceneObject> purchasePopupObject;
    sluice::Ref<sluice::Image> purchaseImage;
    sluice::Ref<sluice::SceneObject> notEnoughCoinsPanel;
    sluice::Ref<sluice::SceneObject> parentObj;
    sluice::Ref<sluice::SceneObject> lightObj;
    /// Found in the scene when first needed if left empty.
    sluice::Ref<Mission_Navigator> missionNavigator;

    void awake() override;
    void onDestroy() override;

    /// "price,index": buys background `index` (or selects it when owned).
    void PurchaseBG(std::string data);
    /// "price,index": buys environment `index` (or selects it when owned).
    void PurchaseEnvironment(std::string data);
    /// Hides the lock of every owned background and marks the selected one.
    void UpdateButtonsOnOpenBGsPanel();
    void UpdateButtonsOnOpenEnvsPanel();
    /// "unused,coins": adds the coins to the balance.
    void PurchaseCoins(std::string data);
    void BlockAllAds();
    void UnlockAllMissions();
    void ShowNotEnoughCoinsPopup();
    void CloseNotEnoughCoinsPopup();
    /// Opens the purchase pop-up showing `img`, or no picture when it is empty.
    void PurchasePopupFadeIn(const sluice::SpriteRef& img);
    void PurchasePopupFadeOut();
    /// Scales `obj` linearly from `startScale` to `endScale`, then calls `onComplete` if given.
    sluice::Routine AnimateScale(sluice::Ref<sluice::SceneObject> obj, sluice::Vec2 startScale, sluice::Vec2 endScale,
                                 float duration, std::function<void()> onComplete);

private:
    struct Category;
    static const Category& Backgrounds();
    static const Category& Environments();
    void Purchase(const Category& category, const std::string& data);
    void UpdateButtons(const Category& category);
};

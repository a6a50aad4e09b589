#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

/// The store's coin packs, each earned by watching a number of rewarded videos.
class store final : public sluice::Component {
    SLUICE_COMPONENT(store)
public:
    static inline store* instance = nullptr;

    // A pack asked for a video and its reward is still owed.
    bool get2k = false, get4k = false, get6k = false, get8k = false, get10k = false, get12k = false;

    // Videos each pack needs.
    int twokvideos = 0, fourkvideos = 0, sxkvideos = 0, eightvideos = 0, tenvideos = 0, twelvideos = 0;

    // Each pack's label: the videos still to watch.
    sluice::Ref<sluice::Text> twoktxt, fourktxt, sxktxt, eighttxt, tentxt, tweltxt;

    /// The publisher's privacy-policy page.
    std::string privacyPolicyUrl;

    void start() override;
    void onDestroy() override;

    // A pack's button: marks the pack and asks for a rewarded video.
    void gettwokinstore();
    void getfourkinstore();
    void getsxkinstore();
    void geteightkinstore();
    void gettenkinstore();
    void gettwelkinstore();

    // One watched video towards a pack; grants its coins when the count is reached.
    void Give2k();
    void Give4k();
    void Give6k();
    void Give8k();
    void Give10k();
    void Give12k();

    /// Shows on every pack's label how many videos are still to watch.
    void txtftn();
    /// Opens the privacy-policy page in the browser.
    void privacyftn();

private:
    struct Pack;
    static const Pack (&packs())[6];
    void AskForVideo(const Pack& pack);
    void Give(const Pack& pack);
};

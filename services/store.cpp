/*
 * Trades watched rewarded videos for coins: a button marks its pack and asks the ads controller
 * for a video, and a Give call counts one video towards that pack. Progress and balance live in
 * Prefs, while the marks are members that start clears. The public methods for each pack pick an
 * entry of packs() by index and share AskForVideo and Give.
 */
#include "services/store.h"

#include "ScriptsContainer/Display_Controller.h"
#include "ScriptsContainer/Saturating.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "services/AdsController.h"

using sluice::Prefs;

SLUICE_DESCRIBE(store) {
    d.field("get2k", &store::get2k);
    d.field("get4k", &store::get4k);
    d.field("get6k", &store::get6k);
    d.field("get8k", &store::get8k);
    d.field("get10k", &store::get10k);
    d.field("get12k", &store::get12k);
    d.field("twokvideos", &store::twokvideos);
    d.field("fourkvideos", &store::fourkvideos);
    d.field("sxkvideos", &store::sxkvideos);
    d.field("eightvideos", &store::eightvideos);
    d.field("tenvideos", &store::tenvideos);
    d.field("twelvideos", &store::twelvideos);
    d.field("twoktxt", &store::twoktxt);
    d.field("fourktxt", &store::fourktxt);
    d.field("sxktxt", &store::sxktxt);
    d.field("eighttxt", &store::eighttxt);
    d.field("tentxt", &store::tentxt);
    d.field("tweltxt", &store::tweltxt);
    d.field("privacyPolicyUrl", &store::privacyPolicyUrl);
    d.op("gettwokinstore", &store::gettwokinstore);
    d.op("getfourkinstore", &store::getfourkinstore);
    d.op("getsxkinstore", &store::getsxkinstore);
    d.op("geteightkinstore", &store::geteightkinstore);
    d.op("gettenkinstore", &store::gettenkinstore);
    d.op("gettwelkinstore", &store::gettwelkinstore);
    d.op("Give2k", &store::Give2k);
    d.op("Give4k", &store::Give4k);
    d.op("Give6k", &store::Give6k);
    d.op("Give8k", &store::Give8k);
    d.op("Give10k", &store::Give10k);
    d.op("Give12k", &store::Give12k);
    // Give passes this same string to invoke, so the two names have to change together.
    d.op("txtftn", &store::txtftn);
    d.op("privacyftn", &store::privacyftn);
}

// One coin pack: its flag, videos needed, label, stored progress, coins, and the key that
// closes its button.
struct store::Pack {
    // Pointers to members, not to values: the one static table serves any store object through
    // this->*.
    bool store::*flag;
    int store::*videos;
    sluice::Ref<sluice::Text> store::*label;
    const char* progressKey;
    int coins;
    const char* closedKey;
};

// The order of the entries is a contract: the button and Give methods at the end of the file use
// the fixed indexes 0 to 5. The return type keeps the array's size, so a range-for can walk it.
const store::Pack (&store::packs())[6] {
    static const Pack all[6] = {
        {&store::get2k, &store::twokvideos, &store::twoktxt, "2kcoins", 2000, "2k"},
        {&store::get4k, &store::fourkvideos, &store::fourktxt, "4kcoins", 4000, "4k"},
        {&store::get6k, &store::sxkvideos, &store::sxktxt, "6kcoins", 6000, "6k"},
        {&store::get8k, &store::eightvideos, &store::eighttxt, "8kcoins", 8000, "8k"},
        {&store::get10k, &store::tenvideos, &store::tentxt, "10kcoins", 10000, "10k"},
        {&store::get12k, &store::twelvideos, &store::tweltxt, "12kcoins", 12000, "12k"},
    };
    return all;
}

void store::start() {
    instance = this;
    for (const Pack& pack : packs()) this->*pack.flag = false;
    txtftn();
    if (auto* ads = AdsController::Instance) ads->RequestAndLoadInterstitialAd();
}

void store::onDestroy() {
    if (instance == this) instance = nullptr;
}

// Works from Prefs each time, so it can be called again at any moment: a pack that needs 3 videos
// with 1 stored shows 2. A pack without a label is skipped.
void store::txtftn() {
    auto& prefs = Prefs::instance();
    for (const Pack& pack : packs())
        if (auto* label = (this->*pack.label).get())
            label->setText(std::to_string(this->*pack.videos - prefs.getInt(pack.progressKey)));
}

// Rewarded videos never look at remove-ads, so neither does a pack.
void store::AskForVideo(const Pack& pack) {
    // A closed pack leaves before its flag is set, so no reward can become owed for it.
    if (Prefs::instance().getInt(pack.closedKey) == 1) return;
    // Set before the video is asked for, since the reward is paid by this flag. It stays set when
    // the video is closed early, and a later watched video then pays it.
    this->*pack.flag = true;
    if (auto* ads = AdsController::Instance) ads->ShowRewardedVideoAd();
}

// With 3 videos needed and 2 stored, progress becomes 3, the label shows 0, the pack's coins are
// added and progress returns to 0. With 1 stored it becomes 2, the label shows 1 and nothing is
// paid. The pack's flag is neither read nor cleared here; that is left to the caller.
void store::Give(const Pack& pack) {
    auto& prefs = Prefs::instance();
    int progress = Saturating::add(prefs.getInt(pack.progressKey), 1);
    prefs.setInt(pack.progressKey, progress);
    int needed = this->*pack.videos;
    if (auto* label = (this->*pack.label).get()) label->setText(std::to_string(Saturating::sub(needed, progress)));
    // A pack that needs 0 or 1 videos passes this test on its first one.
    if (progress < needed) return;
    int balance = Saturating::add(prefs.getInt("CurrencyTokens"), pack.coins);
    prefs.setInt("CurrencyTokens", balance);
    // The balance is already stored, so the coins count even when no menu is there to show them.
    if (auto* menu = Display_Controller::_instance)
        if (auto* coins = menu->currencyTokensText.get()) coins->setText(std::to_string(balance));
    prefs.setInt(pack.progressKey, 0);
    // The label shows 0 for a moment before the full count comes back.
    invoke("txtftn", 1);
}

void store::privacyftn() {
    if (privacyPolicyUrl.empty()) {
        sluice::Log::write("store: no privacy-policy address set");
        return;
    }
    sluice::Device::openUrl(privacyPolicyUrl);
}

void store::gettwokinstore() { AskForVideo(packs()[0]); }
void store::getfourkinstore() { AskForVideo(packs()[1]); }
void store::getsxkinstore() { AskForVideo(packs()[2]); }
void store::geteightkinstore() { AskForVideo(packs()[3]); }
void store::gettenkinstore() { AskForVideo(packs()[4]); }
void store::gettwelkinstore() { AskForVideo(packs()[5]); }

void store::Give2k() { Give(packs()[0]); }
void store::Give4k() { Give(packs()[1]); }
void store::Give6k() { Give(packs()[2]); }
void store::Give8k() { Give(packs()[3]); }
void store::Give10k() { Give(packs()[4]); }
void store::Give12k() { Give(packs()[5]); }

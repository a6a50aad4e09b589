// The cross-scene feedback services: the effect pool, the coin ticks under the sound switch and
// the time scale, one audio player and one haptics controller across scenes, the vibration
// switch, and toasts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScriptsContainer/Audio_Controller.h"
#include "ScriptsContainer/HapticScripts/Haptic_Controller.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Haptics.h"
#include "platform/sdk/Toast.h"
#include "services/ShowToast.h"
#include "tests/HeadlessMission.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// A mono 16-bit clip of silence lasting `seconds` at 8 kHz.
void writeWav(const fs::path& file, float seconds) {
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    // Writes the lowest byte first, as WAV files need on any machine: 8000, which is 0x1f40, in
    // four bytes becomes 40 1f 00 00.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // One frame is one 16-bit sample, so 2 s are 16000 frames and 32000 bytes, and the 0.05 s tick
    // is 400 frames and 800 bytes.
    std::uint32_t frames = static_cast<std::uint32_t>(8000 * seconds), data = frames * 2;
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    put(36 + data, 4);
    o.write("WAVEfmt ", 8);
    // In order: 16 bytes of format data, plain PCM, one channel, 8000 frames a second, 16000 bytes
    // a second, 2 bytes a frame, 16 bits a sample. A change to the rate or the sample width has to
    // be carried through all of these and the frame count above.
    put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
    o.write("data", 4);
    put(data, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put(0, 2);
}

// Builds the audio and haptics controllers by hand in an otherwise empty scene, on sound files
// written for the test, so that clip lengths are known exactly and the checks can rest on them.
class AudioController : public HeadlessMission {
protected:
    void SetUp() override {
        std::string dir = (fs::temp_directory_path() / "sluice_audioctl_XXXXXX").string();
        // mkdtemp replaces the six X's inside the string itself, so it needs the writable buffer.
        // The name it returns is copied into base_ before `dir` goes away.
        base_ = mkdtemp(dir.data());
        fs::create_directories(base_ / "res" / "sounds");
        // The two 2 s clips keep a source busy across several checks, and having two of them shows
        // which source was given the new sound.
        writeWav(base_ / "res" / "sounds" / "long.wav", 2.0f);
        writeWav(base_ / "res" / "sounds" / "other.wav", 2.0f);
        writeWav(base_ / "res" / "sounds" / "tick.wav", 0.05f);
        begin();
    }
    void TearDown() override {
        // The application is shut down before the folder it reads its sounds from is deleted.
        close();
        fs::remove_all(base_);
    }
    // The app on the sound folder, silent, with an empty menu scene: at the start and again
    // after restart() for each case of a table.
    void begin() {
        // The resource root is set before the application starts, so nothing is looked up in
        // another folder first.
        Resources::setRoot(base_ / "res");
        startApp(false);
        app_->addModule(std::make_unique<AudioSystem>(false));
        scene_ = &app_->scenes().createScene("Menus_Scene");
    }
    // Unlike a finished player, the object is not woken here. Callers add components and children
    // first and then wake the whole tree.
    SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
        auto o = std::make_unique<SceneObject>(name);
        return parent ? *parent->adoptChild(std::move(o)) : *scene_->addRoot(std::move(o));
    }
    AudioSource& source(SceneObject& on, const std::string& clip = "", bool playOnAwake = false) {
        auto* s = on.addComponent<AudioSource>();
        s->setClip(clip);
        s->setPlayOnAwake(playOnAwake);
        return *s;
    }
    // An audio player with `pool` effect sources and `ticks` coin-tick objects in each coin array.
    Audio_Controller& player(int pool, int ticks = 0) {
        // Everything is filled in before wakeTree(), so the controller wakes with its pool and
        // tick lists complete.
        SceneObject& o = object("Audio");
        auto* audio = o.addComponent<Audio_Controller>();
        for (int i = 0; i < pool; ++i) audio->sfxAudioMultipleSeed.push_back(&source(object("Pool", &o)));
        audio->lavaAudioSeed = &source(object("Lava", &o), "long");
        for (auto* list : {&audio->coinCollectionSounds, &audio->coinsSpreadSounds})
            for (int i = 0; i < ticks; ++i) {
                SceneObject& tick = object("Tick", &o);
                source(tick, "tick", true);
                // A tick plays when it wakes, so it is switched off before the tree is woken.
                // Switching it on later is what makes the sound.
                tick.setActive(false);
                list->push_back(&tick);
            }
        o.wakeTree();
        return *audio;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.16 / 0.01 may come out just under 16, and
        // cutting that off would lose a frame.
        for (int i = 0; i < static_cast<int>(seconds / 0.01f + 0.5f); ++i) app_->frame(0.01f);
    }
    static std::vector<bool> activeOf(const std::vector<Ref<SceneObject>>& objects) {
        std::vector<bool> v;
        for (auto& o : objects) v.push_back(o->activeSelf());
        return v;
    }

    fs::path base_;
    Scene* scene_ = nullptr;
};

TEST_F(AudioController, PoolTakesTheFirstFreeSourceAndCutsOffSourceZeroWhenAllAreBusy) {
    auto& audio = player(3);
    auto& pool = audio.sfxAudioMultipleSeed;
    for (int i = 0; i < 3; ++i) audio.PlaySound({"long"}, 0.5f);
    for (auto& s : pool) EXPECT_TRUE(s->isPlaying());
    // The volume is set with each sound. PerformAudio() takes no volume and plays at 1, so the 0.5
    // from this call does not stick to the source when it is used again.
    EXPECT_FLOAT_EQ(pool[2]->volume(), 0.5f);

    run(0.5f);
    pool[1]->stop();
    audio.PerformAudio({"other"});
    EXPECT_EQ(pool[1]->clip().name, "other") << "a free source comes before the busy first one";
    EXPECT_EQ(pool[0]->clip().name, "long");
    EXPECT_FLOAT_EQ(pool[1]->volume(), 1.0f);

    // All busy: source 0 again, although source 1 started later and source 2 ends sooner.
    audio.PlaySound({"other"}, 1.0f);
    EXPECT_EQ(pool[0]->clip().name, "other");
    EXPECT_EQ(pool[2]->clip().name, "long");
    // 2.1 s after the start. Source 2 has been playing since 0 and ended at 2.0 s; source 0 was
    // started over at 0.5 s and runs until 2.5 s.
    run(1.6f);
    EXPECT_TRUE(pool[0]->isPlaying()) << "source 0 started over";
    EXPECT_FALSE(pool[2]->isPlaying());

    audio.PerformLavaAudio(true);
    EXPECT_TRUE(audio.lavaAudioSeed->isPlaying());
    audio.PerformLavaAudio(false);
    EXPECT_FALSE(audio.lavaAudioSeed->isPlaying());
}

TEST_F(AudioController, MusicFadesBetweenTunesAndStepsBackUnderTheFanfares) {
    auto& audio = player(2);
    SceneObject& music = object("Music");
    audio.bgAudioSeed = &source(music);
    audio.bgAudioSeed->setLoop(true);
    // The level the music is set to here is the one that every fade in this test returns to.
    audio.bgAudioSeed->setVolume(0.6f);
    // Makes "long" count as a fanfare. Playing it pushes the music down, while "other" goes
    // through the same call and does not.
    audio._missionComplete = {"long"};

    audio.ChangeMusic({"long"});
    EXPECT_TRUE(audio.bgAudioSeed->isPlaying());
    // The fade-in takes 1 s: halfway it is at 0.3, and after 1.1 s it has reached the full 0.6.
    run(0.5f);
    EXPECT_NEAR(audio.bgAudioSeed->volume(), 0.3f, 0.02f) << "it comes in from silence";
    run(0.6f);
    EXPECT_FLOAT_EQ(audio.bgAudioSeed->volume(), 0.6f);

    // The same tune in the next scene carries on; another one waits for the fade-out.
    audio.ChangeMusic({"long"});
    // A fade started again by mistake would show up here as a volume well below 0.6.
    run(0.1f);
    EXPECT_FLOAT_EQ(audio.bgAudioSeed->volume(), 0.6f);
    audio.ChangeMusic({"other"});
    // The fade-out takes 0.4 s, so after 0.2 s the old tune is at half. After 0.45 s the clip has
    // changed, and the new tune needs another second to come up to 0.6.
    run(0.2f);
    EXPECT_EQ(audio.bgAudioSeed->clip().name, "long");
    EXPECT_NEAR(audio.bgAudioSeed->volume(), 0.3f, 0.02f);
    run(0.25f);
    EXPECT_EQ(audio.bgAudioSeed->clip().name, "other");
    EXPECT_TRUE(audio.bgAudioSeed->isPlaying());
    run(1.1f);
    EXPECT_FLOAT_EQ(audio.bgAudioSeed->volume(), 0.6f);

    // Under the 2 s win fanfare it sits at a quarter, then comes back.
    audio.PerformAudio({"long"});
    run(0.5f);
    EXPECT_NEAR(audio.bgAudioSeed->volume(), 0.6f * Audio_Controller::kFanfareDip, 0.01f);
    // 1.9 s into the 2 s fanfare the music still has to be held down; 1.2 s later, at 3.1 s, it
    // has to be fully back.
    run(1.4f);
    EXPECT_NEAR(audio.bgAudioSeed->volume(), 0.6f * Audio_Controller::kFanfareDip, 0.01f);
    run(1.2f);
    EXPECT_FLOAT_EQ(audio.bgAudioSeed->volume(), 0.6f);
    // Any other effect leaves it alone.
    audio.PerformAudio({"other"});
    run(0.3f);
    EXPECT_FLOAT_EQ(audio.bgAudioSeed->volume(), 0.6f);
}

TEST_F(AudioController, WaterIsSilentWhenStillRisesWithTheDropsAndIsCapped) {
    EXPECT_EQ(Audio_Controller::WaterLevel(0), 0);
    float last = 0;
    // Each step has to be louder than the one before, so the level at 20 is still below the cap
    // that is reached by 40. From there on more drops change nothing: 5000 sounds like 40.
    for (int moving : {1, 5, 20, 40}) {
        float level = Audio_Controller::WaterLevel(moving);
        EXPECT_GT(level, last) << moving;
        last = level;
    }
    EXPECT_GT(Audio_Controller::WaterLevel(1), 0.2f * Audio_Controller::kWaterCap) << "a trickle is heard";
    EXPECT_FLOAT_EQ(Audio_Controller::WaterLevel(40), Audio_Controller::kWaterCap);
    EXPECT_FLOAT_EQ(Audio_Controller::WaterLevel(5000), Audio_Controller::kWaterCap);
}

TEST_F(AudioController, CoinTicksNeedTheSoundSwitchOnExactly) {
    struct Case {
        const char* name;
        int sfx;  // -1: key missing
        bool ticks;
    };
    // The value 2 shows that the switch is compared with 1 and not just tested for being non-zero,
    // and a missing key counts as off.
    for (Case c : {Case{"missing", -1, false}, Case{"off", 0, false}, Case{"other", 2, false}, Case{"on", 1, true}}) {
        SCOPED_TRACE(c.name);
        restart();
        begin();
        auto& audio = player(1, 2);
        // Written after the player has woken, so the switch has to be read when the ticks are
        // asked for and not once at the start.
        if (c.sfx >= 0) prefs_->setInt("SFXAudio", c.sfx);
        audio.CoinCollection();
        audio.CoinSpreading();
        // The first tick comes on within the call itself, so no frame is run before the check.
        EXPECT_EQ(audio.coinCollectionSounds[0]->activeSelf(), c.ticks);
        EXPECT_EQ(audio.coinsSpreadSounds[0]->activeSelf(), c.ticks);
        // The effect pool plays whatever the switch says; the settings mute it instead.
        audio.PlaySound({"tick"}, 1.0f);
        EXPECT_TRUE(audio.sfxAudioMultipleSeed[0]->isPlaying());
    }
}

TEST_F(AudioController, CoinTicksFollowScaledTimeAndSwitchOffTogether) {
    prefs_->setInt("SFXAudio", 1);
    auto& audio = player(1, 3);
    audio.CoinCollection();
    auto& ticks = audio.coinCollectionSounds;
    EXPECT_EQ(activeOf(ticks), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(ticks[0]->getComponent<AudioSource>()->isPlaying()) << "the tick sounds as its object comes on";
    // The ticks come on at 0, 0.15 and 0.3 s, so at 0.16 s the second has just come on.
    run(0.16f);
    EXPECT_EQ(activeOf(ticks), (std::vector<bool>{true, true, false}));

    Time::setTimeScale(0);
    run(3.0f);
    EXPECT_EQ(activeOf(ticks), (std::vector<bool>{true, true, false})) << "paused with the game";
    Time::setTimeScale(1);
    // The 3 s of pause do not count: 0.16 + 0.15 = 0.31 s of scaled time, just past the third
    // tick.
    run(0.15f);
    EXPECT_EQ(activeOf(ticks), (std::vector<bool>{true, true, true}));
    run(1.1f);  // last tick at 0.3 s, all off at 0.45 + 1 s
    EXPECT_EQ(activeOf(ticks), (std::vector<bool>{true, true, true}));
    // The clock goes from 1.41 to 1.51 s across the 1.45 s mark, where all three ticks go off
    // together.
    run(0.1f);
    EXPECT_EQ(activeOf(ticks), (std::vector<bool>{false, false, false}));

    // Spreading ticks come 0.1 s apart.
    audio.CoinSpreading();
    run(0.11f);
    EXPECT_EQ(activeOf(audio.coinsSpreadSounds), (std::vector<bool>{true, true, false}));
}

TEST_F(AudioController, LaterCopiesOfTheServicesRemoveThemselves) {
    auto& audio = player(1);
    SceneObject& hapticObject = object("Haptics");
    auto& haptic = *hapticObject.addComponent<Haptic_Controller>();
    hapticObject.wakeTree();
    // A long sound is started before the scene change, so that the last check can tell whether the
    // first player was kept running or was replaced.
    audio.lavaAudioSeed->play();

    // Stands in for the scene files: each scene it builds brings its own copy of both services, as
    // happens when a scene with these objects is loaded again.
    app_->scenes().setLoader([](const std::string& name, int index) {
        auto s = std::make_unique<Scene>(name, index);
        auto a = std::make_unique<SceneObject>("Audio");
        a->addComponent<Audio_Controller>();
        s->addRoot(std::move(a));
        auto h = std::make_unique<SceneObject>("Haptics");
        h->addComponent<Haptic_Controller>();
        s->addRoot(std::move(h));
        return s;
    });
    app_->scenes().loadSceneNow("Play_Scene");
    EXPECT_EQ(Audio_Controller::Instance, &audio);
    EXPECT_EQ(Haptic_Controller::Instance, &haptic);
    // The copies are counted only after two frames have run, while Instance has to be right as
    // soon as the scene is loaded.
    run(0.02f);
    EXPECT_EQ(app_->scenes().findComponents<Audio_Controller>().size(), 1u);
    EXPECT_EQ(app_->scenes().findComponents<Haptic_Controller>().size(), 1u);
    EXPECT_EQ(app_->scenes().activeScene()->roots().size(), 0u) << "both copies went with their objects";
    EXPECT_TRUE(audio.lavaAudioSeed->isPlaying()) << "the first one plays on";
}

TEST_F(AudioController, VibrationSwitchIsReadAtStartAndObeyedAtOnce) {
    struct Case {
        const char* name;
        int stored;  // -1: key missing
        int pulses;
    };
    // A missing key counts as on for vibration, the reverse of the coin ticks' sound switch.
    for (Case c : {Case{"missing", -1, 1}, Case{"on", 1, 1}, Case{"off", 0, 0}}) {
        SCOPED_TRACE(c.name);
        restart();
        begin();
        // Otherwise the line logged in an earlier case would still be found in the "off" case.
        Log::clear();
        if (c.stored >= 0) prefs_->setInt("Vibration", c.stored);
        SceneObject& o = object("Haptics");
        auto& haptic = *o.addComponent<Haptic_Controller>();
        o.wakeTree();
        // Gives the controller a frame to read the stored switch before the first pulse is asked
        // for.
        run(0.01f);
        haptic.MediumHaptic();
        EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), c.pulses);
        EXPECT_EQ(Log::contains("medium haptic called"), c.pulses == 1);

        // The settings screen writes the switch straight into the controller.
        haptic._vibration = 0;
        // The medium count has to stay at what it was before the switch went to 0, and a heavy
        // pulse must not get through either.
        haptic.MediumHaptic();
        haptic.HeavyHaptic();
        EXPECT_EQ(Haptics::count(Haptics::Kind::Medium), c.pulses);
        EXPECT_EQ(Haptics::count(Haptics::Kind::Heavy), 0);
    }
}

TEST_F(AudioController, EachToastRequestShowsItsOwnMessage) {
    std::vector<std::string> shown;
    Toast::setPresenter([&](const std::string& m) { shown.push_back(m); });
    ShowToast::showToastMessage("No Internet Available!");
    ShowToast::showToastMessage("Video Not Available!");
    // The presenter holds a reference to the local `shown` and would outlast this test, so it is
    // taken out again before the list is gone.
    Toast::setPresenter({});
    EXPECT_EQ(shown, (std::vector<std::string>{"No Internet Available!", "Video Not Available!"}));
    // The static string holds only the latest message, which is why the presenter is used to see
    // both.
    EXPECT_EQ(ShowToast::toastString, "Video Not Available!");
}

}  // namespace

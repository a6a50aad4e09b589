/*
 * Checks clip loading, silent playback and real mixer playback by driving an Application frame by
 * frame over WAV files written for each test. SetUp points Resources at a temporary folder with
 * two clips of known length. A test then calls startApp, which has to come before newObject or
 * source because both build on the scene it creates. In silent tests a sound ends by the frame
 * time that advance feeds in, so nothing waits; with a mixer it ends in real time on SDL's audio
 * thread.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace sluice;

namespace {

// Describes a 16-bit PCM file for writeWav. A frame holds one sample per channel, so the length is
// frames / rate whatever the channel count: 11025 / 22050 = 0.5 s.
struct WavShape {
    int rate = 22050;
    int channels = 1;
    int frames = 0;
    bool listChunkFirst = false;  // an odd-sized chunk before "data", padded to even
    bool sizeLeftUnset = false;   // data size 0xFFFFFFFF, as streaming writers leave it
};

// Writes the lowest byte first, as RIFF demands, whatever the host's byte order: 0x01020304 goes
// out as 04 03 02 01.
void put32(std::ofstream& o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& o, std::uint16_t v) {
    o.put(static_cast<char>(v & 0xff));
    o.put(static_cast<char>(v >> 8));
}

void writeWav(const fs::path& file, const WavShape& w) {
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    // Two bytes per sample: 11025 mono frames make 22050 bytes.
    std::uint32_t data = static_cast<std::uint32_t>(w.frames * w.channels * 2);
    o.write("RIFF", 4);
    // The RIFF size counts everything after itself: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. The LIST chunk adds 8 + 5 + 1 = 14.
    put32(o, 36 + data + (w.listChunkFirst ? 14 : 0));
    o.write("WAVEfmt ", 8);
    put32(o, 16);
    put16(o, 1);
    put16(o, static_cast<std::uint16_t>(w.channels));
    put32(o, static_cast<std::uint32_t>(w.rate));
    put32(o, static_cast<std::uint32_t>(w.rate * w.channels * 2));
    put16(o, static_cast<std::uint16_t>(w.channels * 2));
    put16(o, 16);
    if (w.listChunkFirst) {
        o.write("LIST", 4);
        // The stated size leaves out the padding byte, so a reader has to skip 6 bytes, not 5, to
        // land on "data".
        put32(o, 5);
        o.write("abcde", 5);
        o.put(0);
    }
    o.write("data", 4);
    // With the size unset, the samples that follow are still the real ones, so the true length can
    // only come from the bytes actually in the file.
    put32(o, w.sizeLeftUnset ? 0xFFFFFFFFu : data);
    // A sawtooth from 0 to 49 * 400 = 19600, which stays inside the signed 16-bit range.
    for (int i = 0; i < w.frames * w.channels; ++i) put16(o, static_cast<std::uint16_t>((i % 50) * 400));
}

// A resource folder of its own with a few clips of known length, and an Application with audio.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("sluice_audio_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "sounds");
        writeWav(dir_ / "sounds" / "half.wav", {.frames = 11025});  // 0.5 s
        writeWav(dir_ / "sounds" / "tick.wav", {.frames = 2205});   // 0.1 s
        // Kept so that a test can switch back to the game's own sounds.
        oldRoot_ = Resources::root();
        Resources::setRoot(dir_);
        Log::setEcho(false);
    }
    void TearDown() override {
        // The application and the sources in its scenes go before the folder their clips come
        // from.
        app_.reset();
        fs::remove_all(dir_);
    }

    // audio_ and scene_ point into the application made here and dangle once app_ is reset.
    void startApp(bool withDevice) {
        app_ = std::make_unique<Application>();
        audio_ = &app_->addModule(std::make_unique<AudioSystem>(withDevice));
        scene_ = &app_->scenes().createScene("Test");
    }
    // The object is woken while still empty, so a component attached later joins one that is
    // already awake.
    SceneObject& newObject(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = parent ? parent->adoptChild(std::make_unique<SceneObject>(name))
                                : scene_->addRoot(std::make_unique<SceneObject>(name));
        o->wakeTree();
        return *o;
    }
    // The clip and playOnAwake are set before attaching, because attaching to an awake object can
    // start the sound at once. The object owns the source, so the returned reference lasts only as
    // long as the object.
    AudioSource& source(const std::string& clip, bool playOnAwake = false, SceneObject* on = nullptr) {
        SceneObject& o = on ? *on : newObject("Speaker");
        auto* s = new AudioSource();
        s->setClip(clip);
        s->setPlayOnAwake(playOnAwake);
        o.attachComponent(std::unique_ptr<Component>(s));
        return *s;
    }
    // Frames of 0.05 s until `seconds` have passed.
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.45 s is 9 frames, even if the float
        // division lands just under 9.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) app_->frame(0.05f);
    }

    fs::path dir_, oldRoot_;
    std::unique_ptr<Application> app_;
    AudioSystem* audio_ = nullptr;
    Scene* scene_ = nullptr;
};

TEST_F(AudioTest, LengthComesFromTheWavHeader) {
    struct Case {
        const char* name;
        WavShape shape;
        float seconds;
    };
    // Stereo tells frames from samples: 11025 / 44100 = 0.25 s, where counting samples would give
    // 0.5 s.
    const Case cases[] = {
        {"mono", {.rate = 22050, .channels = 1, .frames = 22050}, 1.0f},
        {"stereo", {.rate = 44100, .channels = 2, .frames = 11025}, 0.25f},
        {"extra_chunk", {.rate = 22050, .channels = 1, .frames = 6615, .listChunkFirst = true}, 0.3f},
        {"size_unset", {.rate = 22050, .channels = 1, .frames = 4410, .sizeLeftUnset = true}, 0.2f},
    };
    for (const auto& c : cases) {
        writeWav(dir_ / "sounds" / (std::string(c.name) + ".wav"), c.shape);
        EXPECT_NEAR(AudioClips::length(c.name), c.seconds, 1e-4) << c.name;
    }
    // The game's own sounds read the same way.
    Resources::setRoot(oldRoot_);
    EXPECT_GT(AudioClips::length("click"), 0.0f);
    EXPECT_GT(AudioClips::length("lava_loop"), 2.9f);
}

// Two names are each asked for twice, and the log must gain one line per name, not per request.
TEST_F(AudioTest, MissingOrBrokenSoundIsLoggedOnceAndHasNoLength) {
    std::ofstream(dir_ / "sounds" / "junk.wav") << "not a wave file";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(AudioClips::get("nothing_here"), nullptr);
        EXPECT_EQ(AudioClips::length("junk"), 0.0f);
    }
    int lines = 0;
    // rfind with position 0 matches only at the start of the line, and the bool adds 0 or 1.
    for (auto& l : Log::lines()) lines += l.rfind("Audio: no sound", 0) == 0;
    EXPECT_EQ(lines, 2);
}

// Silent playback lasts the clip's length over its pitch, in unscaled time.
TEST_F(AudioTest, SilentPlaybackLastsLengthOverPitch) {
    // Each case brackets the expected end of the 0.5 s clip: at pitch 2 it lasts 0.25 s, so it
    // still plays at 0.2 and has stopped by 0.3. A loop has no stoppedBy.
    struct Case {
        float pitch;
        bool loop;
        float stillPlayingAt;
        std::optional<float> stoppedBy;
    };
    const Case cases[] = {
        {1.0f, false, 0.45f, 0.55f},
        {2.0f, false, 0.2f, 0.3f},
        {0.5f, false, 0.95f, 1.05f},
        {1.0f, true, 5.0f, std::nullopt},
    };
    for (const auto& c : cases) {
        startApp(false);
        Time::setTimeScale(0);  // a paused game does not stop its sounds
        AudioSource& s = source("half");
        s.setPitch(c.pitch);
        s.setLoop(c.loop);
        s.play();
        advance(c.stillPlayingAt);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch << " loop " << c.loop;
        if (c.stoppedBy) {
            advance(*c.stoppedBy - c.stillPlayingAt);
            EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
        }
        // Ends this application before the next case. Assigning over app_ in startApp would
        // construct the new one while the old one still existed.
        app_.reset();
    }
}

TEST_F(AudioTest, StopEndsAndMuteKeepsPlaying) {
    startApp(false);
    AudioSource& stopped = source("half");
    AudioSource& muted = source("half");
    stopped.play();
    muted.setMute(true);
    muted.play();
    advance(0.2f);
    stopped.stop();
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_TRUE(muted.isPlaying());
    muted.setMute(false);
    // The muted source is now at 0.4 s of 0.5 s. The next 0.15 s takes it past the end, which
    // shows that its clock ran on while muted.
    advance(0.2f);
    EXPECT_TRUE(muted.isPlaying());
    advance(0.15f);
    EXPECT_FALSE(muted.isPlaying());
    muted.play();  // again, from the start
    advance(0.45f);
    EXPECT_TRUE(muted.isPlaying());
}

// The coin counter's tick objects: each switch-on plays the tick again.
TEST_F(AudioTest, PlayOnAwakePlaysOnEveryActivationAndSwitchingOffStops) {
    startApp(false);
    SceneObject& coin = newObject("CoinTick");
    AudioSource& tick = source("half", true, &coin);
    AudioSource& quiet = source("half", false);
    EXPECT_TRUE(tick.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());

    advance(0.6f);
    EXPECT_FALSE(tick.isPlaying());
    coin.setActive(false);
    coin.setActive(true);
    EXPECT_TRUE(tick.isPlaying());

    advance(0.3f);
    coin.setActive(false);
    EXPECT_FALSE(tick.isPlaying());
    coin.setActive(true);  // restarts: a full length from here
    // 0.3 s had played before the switch-off, so a resumed sound would be over by now (0.7 s); a
    // restarted one is only at 0.4 s.
    advance(0.4f);
    EXPECT_TRUE(tick.isPlaying());

    // Disabling just the component stops the sound too, though its object stays active.
    tick.setEnabled(false);
    EXPECT_FALSE(tick.isPlaying());
}

TEST_F(AudioTest, ParentSwitchedOffStopsChildSourceAndInactivePlayIsRefused) {
    startApp(false);
    SceneObject& panel = newObject("Panel");
    SceneObject& button = newObject("Button", &panel);
    AudioSource& s = source("half", false, &button);
    s.play();
    // The button's own flag is untouched; it is inactive only through its parent.
    panel.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Cleared so that the line checked below can only come from the refused play.
    Log::clear();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Log::contains("Audio: Panel/Button is inactive, half not played"));

    panel.setActive(true);
    // With the object active again, an empty clip alone keeps play from starting anything.
    s.setClip(SoundRef{});
    s.play();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, AppPauseHoldsTheSilentClock) {
    startApp(false);
    AudioSource& s = source("half");
    s.play();
    advance(0.3f);
    app_->notifyAppPause(true);
    EXPECT_TRUE(audio_->paused());
    // Longer than the whole clip, yet none of it counts: 0.3 + 0.15 = 0.45 s still plays
    // afterwards, and 0.1 s more ends it.
    advance(2.0f);
    EXPECT_TRUE(s.isPlaying());
    app_->notifyAppPause(false);
    advance(0.15f);
    EXPECT_TRUE(s.isPlaying());
    advance(0.1f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, FieldsReadAsSceneFilesNameThem) {
    // Only checkSound does anything: it records the name, to show that reading "clip" passes the
    // sound on for checking.
    struct NoContext final : FieldContext {
        void deferObject(const std::string&, std::function<void(SceneObject&)>) override {}
        TemplateRef loadTemplate(const std::string&) override { return {}; }
        void checkSprite(const std::string&) override {}
        void checkSound(const std::string& name) override { checked = name; }
        std::string checked;
    } ctx;
    const ComponentInfo* info = ComponentRegistry::find("AudioSource");
    ASSERT_NE(info, nullptr);
    auto c = info->create();
    nlohmann::json j = {{"clip", "coin_tick"}, {"volume", 0.5}, {"pitch", 1.5}, {"mute", true}, {"loop", true}, {"playOnAwake", true}};
    for (auto& [k, v] : j.items()) {
        const FieldInfo* f = info->field(k);
        // Asserted, since f is dereferenced on the next line.
        ASSERT_NE(f, nullptr) << k;
        f->read(*c, v, ctx);
    }
    auto& s = static_cast<AudioSource&>(*c);
    EXPECT_EQ(s.clip().name, "coin_tick");
    EXPECT_EQ(ctx.checked, "coin_tick");
    EXPECT_FLOAT_EQ(s.volume(), 0.5f);
    EXPECT_FLOAT_EQ(s.pitch(), 1.5f);
    EXPECT_TRUE(s.mute() && s.loop() && s.playOnAwake());
    EXPECT_NE(info->op("Play"), nullptr);
    EXPECT_NE(info->op("Stop"), nullptr);
}

// With SDL's dummy driver (or a real card) the mixer really plays; without either the same
// code runs silent and this test has nothing to check.
TEST_F(AudioTest, MixerPlaysStopsMutesAndPausesChannels) {
    // Has to be set before startApp, as SDL reads it when audio opens. A driver already chosen in
    // the environment is kept.
    if (!std::getenv("SDL_AUDIODRIVER")) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    startApp(true);
    if (!audio_->hasDevice()) {
        // Carries on silent, with one line to say so.
        int lines = 0;
        for (auto& l : Log::lines()) lines += l.rfind("Audio: no sound device", 0) == 0;
        EXPECT_EQ(lines, 1);
        AudioSource& s = source("tick");
        s.play();
        EXPECT_TRUE(s.isPlaying());
        advance(0.15f);
        EXPECT_FALSE(s.isPlaying());
        GTEST_SKIP() << "no audio device";
    }

    AudioClip* clip = AudioClips::get("half");
    ASSERT_NE(clip, nullptr);
    Mix_Chunk* normal = clip->chunk(1.0f);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(clip->chunk(1.004f), normal);  // pitches round to 0.01
    Mix_Chunk* high = clip->chunk(2.0f);
    // The same pointer again: the chunk for a pitch is made once and reused.
    EXPECT_EQ(clip->chunk(2.0f), high);
    // Double pitch halves the bytes. The cast matters, as alen is an integer and the division
    // would otherwise give 0.
    EXPECT_NEAR(static_cast<double>(high->alen) / normal->alen, 0.5, 0.01);

    AudioSource& once = source("tick");
    AudioSource& looped = source("tick");
    looped.setLoop(true);
    once.play();
    looped.play();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_EQ(audio_->soundingCount(), 2);

    looped.setMute(true);
    EXPECT_TRUE(looped.isPlaying());

    // The mixer keeps the tick of a pause as its "paused" flag, so a pause in SDL's first
    // millisecond reads as no pause at all: let the clock start first.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    app_->notifyAppPause(true);
    // Given -1, Mix_Paused returns the number of paused channels, here those of once and looped.
    EXPECT_EQ(Mix_Paused(-1), 2);
    app_->notifyAppPause(false);
    EXPECT_EQ(Mix_Paused(-1), 0);

    // The tick ends on the audio thread; the loop does not.
    for (int i = 0; i < 200 && once.isPlaying(); ++i) SDL_Delay(10);
    // The wait is capped at 200 * 10 ms = 2 s, so a tick that never ends fails here instead of
    // hanging.
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());

    // The freed channel goes to the next sound; the finished source must not take it for its own.
    AudioSource& next = source("half");
    next.play();
    EXPECT_FALSE(once.isPlaying());
    // Stopping a finished source must not halt the channel that next may now be using.
    once.stop();
    EXPECT_TRUE(next.isPlaying());

    // One sound ends with its object, the other through stop; after a frame neither may still
    // count as sounding.
    looped.object().destroy();
    next.stop();
    app_->frame(0.02f);
    EXPECT_EQ(audio_->soundingCount(), 0);
}

}  // namespace

#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "app/FrameProfile.h"
#include "app/Options.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Replay.h"
#include "platform/engine/Resources.h"

namespace sluice {
class Renderer;
}

/// One run of the game: the engine with every module, the store in the data directory, the
/// first scene, and the loop (a window paced by the clock, or headless at a fixed 1/60 s).
/// Tests use it to play scenes and replays exactly as the program does. It opens an engine context
/// before anything else and closes it last, so a run's settings (seed, network, date, store, log,
/// time scale, layers, loaded templates) start fresh and go with it: the next Runner sees none.
/// Only the resource folder comes from the context it is made in.
class Runner final {
public:
    explicit Runner(const Options& options);
    ~Runner();

    /// Loads the first scene; throws on a data error (the message names file, object, field).
    void start();
    /// Runs until the window closes, the time (--seconds) is up, SIGINT or SIGTERM comes (128 +
    /// the signal is returned), or, headless without --seconds, the replay is done and the game
    /// has come to rest; returns the process exit code.
    int loop();
    /// Runs one frame of `seconds` (headless stepping for tests).
    void frame(float seconds);
    /// Plays `replay` from now on instead of the --replay file (the level tools' own touches).
    void setReplay(sluice::Replay replay);

    sluice::Application& app() { return *app_; }
    sluice::Prefs& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// Writes a PNG of the screen; false when drawing is off.
    bool screenshot(const std::filesystem::path& file);

    /// The first scene: --scene, or "Play_Scene" for --mission, or the project's start scene.
    std::string firstScene() const;

    /// Seconds the game must stay at rest after a replay's last action before the run ends.
    static constexpr double kReplayRest = 3;
    /// A replay run that never comes to rest ends this long after its last action.
    static constexpr double kReplayGiveUp = 60;
    /// Bodies slower than this (m/s) count as at rest.
    static constexpr float kAtRestSpeed = 0.05f;

private:
    void feedReplay();
    /// Nothing is due without input: no routine, one-shot timed call, scene load, ending tween,
    /// service timer or full-screen ad, and no body in motion.
    bool atRest() const;
    /// Headless, no --seconds: the replay is done and the game has stayed at rest long enough.
    bool replayOver();

    // The resource folder of whoever makes the runner (the game's own, or a test's): the one
    // setting a run takes from outside its context.
    std::filesystem::path resources_ = sluice::Resources::root();
    // First made, last gone: everything below lives in it.
    sluice::EngineContext context_;
    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<sluice::Prefs> prefs_;
    std::unique_ptr<sluice::Application> app_;
    sluice::Renderer* renderer_ = nullptr;
    std::optional<sluice::Replay> replay_;
    std::optional<double> replayDoneAt_;
    std::optional<double> restingSince_;
    FrameProfile profile_;
};

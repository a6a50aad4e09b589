/*
 * Runs one mission without a window and reports how it went. A Runner is built on a data folder of
 * its own, the store and touches are set, the scene is loaded, and frames of 1/60 s are stepped
 * until an outcome, a rest or the time limit ends them. The watch flags choose what is measured on
 * the way. The game controller and the log are reached through statics, so plays in one process
 * must follow each other.
 */
#include "app/MissionPlay.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Player.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Replay.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace fs = std::filesystem;

namespace {

Player* findHero(sluice::SceneObject* root) {
    return root ? root->getComponentInChildren<Player>() : nullptr;
}

}  // namespace

MissionPlay::Result MissionPlay::play(int n, const std::optional<std::string>& replay, float seconds,
                                      float afterOutcome, Watch watch, unsigned seed) {
    Result out;
    fs::path dir = fs::temp_directory_path() / ("sluice_levels_" + std::to_string(::getpid()));
    // The folder name depends on the process id alone, so an earlier play may have left a store
    // here that would change this one.
    fs::remove_all(dir);
    Options o;
    o.headless = true;
    o.mission = n;
    o.seed = seed;
    o.dataDir = dir.string();
    sluice::Log::setEcho(false);
    try {
        Runner r(o);
        // The Runner's constructor has already written the first-run values, so these must come
        // after it to win, and before start(), which loads the scene.
        r.prefs().setInt("TryCount", 3);
        r.prefs().setInt("CurrencyTokens", 200);
        r.prefs().setInt("ClosedMission", n);
        if (replay) r.setReplay(sluice::Replay::parse(*replay, "mission " + std::to_string(n)));
        r.start();
        if (!LevelProbe::missionRoot()) {
            out.loadError = "no level \"Missions/Mission " + std::to_string(n) + "\"";
            // The last log line holding this fragment replaces the general message, as it tells
            // more about the cause.
            for (const auto& line : sluice::Log::lines())
                if (line.find("emplate") != std::string::npos) out.loadError = line;
            fs::remove_all(dir);
            return out;
        }
        // Taken after loading and before the first frame, so the pieces are where the level puts
        // them. A play of 0 seconds still gets this far.
        if (watch.probe) {
            out.pieces = LevelProbe::pieces();
            out.contents = LevelProbe::contents();
            out.span = LevelProbe::span();
        }
        std::set<std::string> offScreen;
        const float dt = 1 / 60.f;
        float inPlace = 0;
        constexpr std::size_t kWindow = 120;  // frames: 2 s
        constexpr float kStuckDistance = 0.5f;
        std::deque<std::pair<bool, float>> trail;
        constexpr float kRestSpeed = 0.05f;
        float restingSince = -1;
        int frames = static_cast<int>(std::lround(seconds * 60));
        for (int f = 0; f < frames; ++f) {
            r.frame(dt);
            // Computed from the frame number rather than summed, so rounding errors do not pile up
            // over a long play.
            float t = (f + 1) * dt;
            out.endedAt = t;
            auto* game = Game_App_Controller::instance;
            bool decided = game && (game->missionSuccessful || game->missionFinished);
            // Keeps the first outcome and its time; later frames leave them alone.
            if (decided && out.decidedAt < 0) {
                out.decidedAt = t;
                out.succeeded = game->missionSuccessful;
                out.failed = game->missionFinished;
            }
            if (watch.heroInPlace && !decided) {
                // Running on the spot, or to and fro against a shut way: he has run for the whole
                // last window and is nearly where he was at its start.
                Player* hero = findHero(LevelProbe::missionRoot());
                bool running = hero && (hero->playerStatus == Player::RUN || hero->playerStatus == Player::SPRINT);
                trail.push_back({running, hero ? hero->object().position().x : 0});
                // Holds the newest 120 samples. A frame without a hero or without running stays in
                // the window and rules out a stuck verdict until it drops out.
                if (trail.size() > kWindow) trail.pop_front();
                bool ranAll = trail.size() == kWindow &&
                              std::all_of(trail.begin(), trail.end(), [](const auto& s) { return s.first; });
                bool stuck = ranAll && std::fabs(trail.back().second - trail.front().second) < kStuckDistance;
                // The first stuck verdict credits the whole window, 120 / 60 = 2 s, and each
                // further frame adds 1/60 s. One frame that is not stuck sets the count back to 0.
                inPlace = stuck ? (inPlace > 0 ? inPlace + dt : kWindow * dt) : 0;
                out.longestRunInPlace = std::max(out.longestRunInPlace, inPlace);
            }
            if (watch.screen)
                for (auto& name : LevelProbe::bodiesOffScreen()) offScreen.insert(name);
            // With afterOutcome 0 the play ends on the deciding frame. The small tolerance keeps
            // float rounding from costing an extra frame.
            if (out.decidedAt >= 0 && t - out.decidedAt >= afterOutcome - 1e-4f) break;
            // Looked at on every tenth frame, six times a second. Movement seen at one of these
            // looks restarts the one-second wait, and a missing hero counts as standing.
            if (watch.restFrom >= 0 && t >= watch.restFrom && f % 10 == 0) {
                Player* hero = findHero(LevelProbe::missionRoot());
                bool still = LevelProbe::fastestBody() < kRestSpeed && (!hero || hero->playerStatus == Player::STATIC);
                restingSince = still ? (restingSince < 0 ? t : restingSince) : -1;
                if (restingSince >= 0 && t - restingSince >= 1) break;
            }
        }
        if (auto* game = Game_App_Controller::instance) {
            // A second outcome after the first still counts against the play.
            out.succeeded = out.succeeded && !game->missionFinished;
            out.failed = out.failed || game->missionFinished;
            out.tries = game->_triesToPlay;
        }
        if (watch.screen) out.floatingPins = LevelProbe::floatingPins();
        out.offScreen.assign(offScreen.begin(), offScreen.end());
        // The run's log goes with the runner.
        out.succedLines = sluice::Log::count("succed");
        out.failedEvents = sluice::Log::count("Analytics: failed_level" + std::to_string(n));
    } catch (const std::exception& e) {
        out.loadError = e.what();
    }
    // The runner is destroyed with the try block, also after an exception, so what it writes while
    // closing is removed here too.
    fs::remove_all(dir);
    return out;
}

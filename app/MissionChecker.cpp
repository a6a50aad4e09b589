/*
 * Builds a JSON report on one mission by playing it several times. An idle run without touches
 * comes first and supplies the layout facts; then the stored win and lose replays are played, each
 * followed by variants with other seeds and shifted touches. A mission that fails to load ends the
 * report early, and a missing replay is only noted.
 */
#include "app/MissionChecker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/LevelProbe.h"
#include "app/MissionPlay.h"
#include "app/MissionSolver.h"
#include "platform/engine/Resources.h"

namespace {

// Gives nothing when the file cannot be opened, which check() reports as missing.
std::optional<std::string> replayFile(int n, const char* kind) {
    auto file = sluice::Resources::root() / "replays" / ("mission_" + std::to_string(n) + "_" + kind + ".json");
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The replay with every touch moved by `shift` seconds (none earlier than 0.1 s).
std::string shifted(const std::string& text, float shift) {
    auto doc = nlohmann::json::parse(text);
    // The floor keeps early touches from going negative: 0.3 shifted by -0.5 becomes 0.1. Each
    // action needs a numeric "at", or the conversion throws.
    for (auto& a : doc["actions"]) a["at"] = std::max(0.1, a["at"].get<double>() + shift);
    return doc.dump();
}

// Success is tested first, so a run with both flags set reads as "won".
const char* outcome(const MissionPlay::Result& r) {
    if (r.succeeded) return "won";
    if (r.failed) return "failed";
    return "none";
}

}  // namespace

nlohmann::json MissionChecker::check(int n) {
    nlohmann::json out;
    out["mission"] = n;
    MissionPlay::Watch idleWatch;
    idleWatch.heroInPlace = true;
    idleWatch.probe = true;
    auto idle = MissionPlay::play(n, std::nullopt, kIdleSeconds, 0, idleWatch);
    out["loadError"] = idle.loadError;
    // Readers of the report must expect just "mission" and "loadError" in this case.
    if (!idle.loadError.empty()) return out;
    out["idle"] = {{"outcome", outcome(idle)}, {"at", idle.decidedAt}};
    out["runInPlace"] = idle.longestRunInPlace;
    out["pieces"] = nlohmann::json::array();
    for (const auto& p : idle.pieces) out["pieces"].push_back({{"kind", LevelProbe::kindName(p.kind)}, {"name", p.name}});
    out["contents"] = idle.contents;
    out["intended"] = MissionSolver::intended(n, idle.pieces);
    if (idle.span) {
        out["span"] = {idle.span->first, idle.span->second};
        // Share of the 14 unit playfield height: a span from -5 to 2 gives 0.5.
        out["spanShare"] = (idle.span->second - idle.span->first) / (LevelProbe::kFieldTop - LevelProbe::kFieldBottom);
    }

    MissionPlay::Watch screen;
    screen.screen = true;
    // Sets shared by both replays, so a name found in each is listed once.
    std::set<std::string> offScreen, floating;
    for (const char* kind : {"win", "lose"}) {
        auto text = replayFile(n, kind);
        if (!text) {
            out[kind] = {{"missing", true}};
            continue;
        }
        auto r = MissionPlay::play(n, *text, 25, 1, screen);
        out[kind] = {{"outcome", outcome(r)},   {"at", r.decidedAt},
                     {"succed", r.succedLines}, {"failedEvents", r.failedEvents},
                     {"error", r.loadError}};
        // Bodies that leave the screen are taken from the win replay alone, while floating pins
        // are gathered from both.
        if (std::string(kind) == "win") offScreen.insert(r.offScreen.begin(), r.offScreen.end());
        floating.insert(r.floatingPins.begin(), r.floatingPins.end());
        // A player never pours the same pool twice, nor swipes on the very frame: the same
        // touches under other scatters of the drops and a little earlier or later.
        auto& steady = out["steady"][kind] = nlohmann::json::array();
        for (const Variant& v : kVariants) {
            // A zero shift plays the stored text as it is, without the 0.1 s floor.
            auto p = MissionPlay::play(n, v.shift == 0 ? *text : shifted(*text, v.shift), 25, 0, {}, v.seed);
            steady.push_back({{"seed", v.seed}, {"shift", v.shift}, {"outcome", outcome(p)}});
        }
    }
    out["offScreen"] = std::vector<std::string>(offScreen.begin(), offScreen.end());
    out["floatingPins"] = std::vector<std::string>(floating.begin(), floating.end());
    return out;
}

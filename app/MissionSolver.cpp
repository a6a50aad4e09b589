/*
 * Searches a mission by brute force: it numbers the possible action sequences, picks which numbers
 * to play, turns each into a replay text and lets MissionPlay run it. solve() drives this, first
 * playing 0 seconds to learn the pieces. count() and decode() must agree on the numbering, which
 * goes by length, then by order of pieces, then by gaps. Piece numbers are indices into the list
 * from that first play.
 */
#include "app/MissionSolver.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "app/MissionPlay.h"
#include "platform/engine/Replay.h"
#include "platform/engine/Resources.h"

namespace {

// Ordered picks of len out of n: for 3 and 2 it is 3 * 2 = 6. A len of 0 gives 1, which decode()
// relies on for the last piece.
double permutations(int n, int len) {
    double p = 1;
    for (int i = 0; i < len; ++i) p *= n - i;
    return p;
}

double pow3(int e) {
    double p = 1;
    for (int i = 0; i < e; ++i) p *= 3;
    return p;
}

}  // namespace

// For 3 pieces: 3 singles, 6 * 3 = 18 pairs and 6 * 9 = 54 triples, 75 in all.
double MissionSolver::count(int pieces) {
    double total = 0;
    for (int len = 1; len <= pieces; ++len) total += permutations(pieces, len) * pow3(len - 1);
    return total;
}

// Subtracts whole blocks of shorter sequences, then splits the remainder into order and gaps. With
// 3 pieces, index 10 passes the 3 singles and leaves 7; 7 / 3 gives order 2 and gaps 1, which is
// pieces 1, 0 with gap index 1, or 1 s.
MissionSolver::Sequence MissionSolver::decode(int pieces, long long index) {
    Sequence s;
    int len = 1;
    for (; len <= pieces; ++len) {
        auto block = static_cast<long long>(permutations(pieces, len) * pow3(len - 1));
        if (index < block) break;
        index -= block;
    }
    auto gapCount = static_cast<long long>(pow3(len - 1));
    long long order = index / gapCount, gaps = index % gapCount;
    std::vector<int> left(pieces);
    for (int i = 0; i < pieces; ++i) left[i] = i;
    for (int i = 0; i < len; ++i) {
        // How many ways the places after this one can be filled, so the quotient picks the piece
        // and the remainder orders the rest.
        auto rest = static_cast<long long>(permutations(pieces - i - 1, len - i - 1));
        auto pick = static_cast<std::size_t>(order / rest);
        order %= rest;
        s.pieces.push_back(left[pick]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    for (int i = 0; i + 1 < len; ++i) {
        // The lowest base-3 digit is the last gap, hence the insertion at the front: 5 with two
        // gaps becomes 1, 2.
        s.gaps.insert(s.gaps.begin(), static_cast<int>(gaps % 3));
        gaps /= 3;
    }
    return s;
}

std::vector<long long> MissionSolver::chosen(int pieces, int samples, unsigned seed) {
    auto total = static_cast<long long>(count(pieces));
    std::vector<long long> out;
    if (total <= samples) {
        for (long long i = 0; i < total; ++i) out.push_back(i);
        return out;
    }
    // Floyd's sampling: `samples` distinct numbers below `total`.
    std::mt19937_64 rng(seed);
    std::set<long long> picked;
    for (long long j = total - samples; j < total; ++j) {
        long long t = std::uniform_int_distribution<long long>(0, j)(rng);
        // If t is taken, j goes in instead. Earlier rounds drew below j, so j is still free and
        // each round adds exactly one number.
        if (!picked.insert(t).second) picked.insert(j);
    }
    // The set hands the numbers back in ascending order.
    return {picked.begin(), picked.end()};
}

std::vector<long long> MissionSolver::shortOnesLeftOut(int pieces, const std::vector<long long>& sample) {
    // Sequences are numbered by length: the singles, then the pairs with their three gaps.
    const auto shortCount = static_cast<long long>(permutations(pieces, 1) + permutations(pieces, 2) * 3);
    std::set<long long> inSample(sample.begin(), sample.end());
    std::vector<long long> out;
    // The second bound keeps the numbers valid for decode(). With 3 pieces the short ones are 0 to
    // 20.
    for (long long i = 0; i < shortCount && i < static_cast<long long>(count(pieces)); ++i)
        if (!inSample.count(i)) out.push_back(i);
    return out;
}

std::string MissionSolver::replayText(const std::vector<LevelProbe::Piece>& pieces, const Sequence& s) {
    std::string text = "{\"actions\": [";
    float at = kFirstAction;
    for (std::size_t i = 0; i < s.pieces.size(); ++i) {
        if (i) {
            // Gap i - 1 lies before piece i: gaps 1, 2 put three actions at 1, 2 and 5 s.
            at += kGaps[s.gaps[i - 1]];
            text += ", ";
        }
        text += LevelProbe::actionJson(pieces[static_cast<std::size_t>(s.pieces[i])], at);
    }
    return text + "]}";
}

std::vector<int> MissionSolver::intended(int n, const std::vector<LevelProbe::Piece>& pieces) {
    std::vector<int> out;
    auto file = sluice::Resources::root() / "replays" / ("mission_" + std::to_string(n) + "_win.json");
    // A mission without a win replay gives an empty list, not an error.
    if (!std::filesystem::exists(file)) return out;
    const auto replay = sluice::Replay::load(file);
    for (const auto& a : replay.actions()) out.push_back(LevelProbe::nearestPiece(pieces, a.from.value));
    return out;
}

nlohmann::json MissionSolver::solve(int n, int part, int parts, int samples, unsigned seed) {
    nlohmann::json out;
    out["mission"] = n;
    MissionPlay::Watch probe;
    probe.probe = true;
    auto start = MissionPlay::play(n, std::nullopt, 0, 0, probe);
    if (!start.loadError.empty()) {
        out["loadError"] = start.loadError;
        return out;
    }
    const auto& pieces = start.pieces;
    out["pieces"] = nlohmann::json::array();
    for (const auto& p : pieces) out["pieces"].push_back({{"kind", LevelProbe::kindName(p.kind)}, {"name", p.name}});
    out["intended"] = intended(n, pieces);
    const int k = static_cast<int>(pieces.size());
    out["total"] = count(k);
    auto list = chosen(k, samples, seed);
    // Entries of the list from this position on are the added short sequences, marked "extra"
    // below.
    const std::size_t sampled = list.size();
    auto extra = shortOnesLeftOut(k, list);
    list.insert(list.end(), extra.begin(), extra.end());
    out["results"] = nlohmann::json::array();
    int tried = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Shares by position in the list, not by sequence number. The processes need the same
        // samples and seed, or their lists differ and the shares no longer fit together.
        if (static_cast<int>(i % static_cast<std::size_t>(parts)) != part) continue;
        Sequence s = decode(k, list[i]);
        float last = kFirstAction;
        for (int g : s.gaps) last += kGaps[g];
        MissionPlay::Watch rest;
        // With the last action at 5 s, rest is looked for from 6 s and the play ends by 20 s.
        // Looking earlier could stop the play before its last touch.
        rest.restFrom = last + 1;
        auto r = MissionPlay::play(n, replayText(pieces, s), last + kSettle, 0, rest);
        ++tried;
        // A sequence that decides nothing has both "won" and "lost" false and "at" -1.
        out["results"].push_back({{"seq", s.pieces},
                                  {"gaps", s.gaps},
                                  {"won", r.succeeded && !r.failed},
                                  {"lost", r.failed},
                                  {"at", r.decidedAt}});
        if (i >= sampled) out["results"].back()["extra"] = true;
    }
    out["tried"] = tried;
    return out;
}

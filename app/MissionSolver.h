#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/LevelProbe.h"

/// Plays a mission with every sequence of its actions: each pin pulled its way, each rope cut,
/// each bar tapped, each at most once, in every order and length, with each gap between two
/// actions 0.3, 1 or 3 s. More sequences than `samples` are sampled (the same sample for a seed).
/// `part` of `parts` plays every parts-th sequence of the list, so processes can share a mission.
class MissionSolver final {
public:
    static constexpr float kGaps[3] = {0.3f, 1.0f, 3.0f};
    static constexpr float kFirstAction = 1.0f;
    /// Play after the last action before a sequence counts as no outcome.
    static constexpr float kSettle = 15.0f;

    struct Sequence {
        std::vector<int> pieces;
        std::vector<int> gaps;  // indices into kGaps, one fewer than pieces
    };

    /// Number of sequences for `pieces` actions.
    static double count(int pieces);
    /// Sequence number `index` (0 <= index < count) of all those for `pieces` actions.
    static Sequence decode(int pieces, long long index);
    /// The numbers of the sequences to play: all of them, or `samples` of them drawn with `seed`.
    static std::vector<long long> chosen(int pieces, int samples, unsigned seed);
    /// The sequences of one or two actions that `sample` leaves out, in order: they are played
    /// besides a sample so that a short win is never missed, and kept out of the win fraction.
    static std::vector<long long> shortOnesLeftOut(int pieces, const std::vector<long long>& sample);
    /// The replay text of a sequence.
    static std::string replayText(const std::vector<LevelProbe::Piece>& pieces, const Sequence& s);
    /// The pieces the shipped win replay of mission `n` touches, in its order (-1: none near).
    static std::vector<int> intended(int n, const std::vector<LevelProbe::Piece>& pieces);

    /// {"mission", "pieces": [{"kind", "name"}], "intended": [...], "total", "tried",
    ///  "results": [{"seq": [...], "gaps": [...], "won": bool, "at": s, "extra": true for the
    ///  short sequences played besides a sample}]}
    static nlohmann::json solve(int n, int part, int parts, int samples, unsigned seed);
};

#pragma once

#include <cstdint>

// A.I 3's steps of strength, weakest first. A weaker step answers within a
// smaller node budget and may take a move near the best instead of the best
// (CAi3Search::Options::pickMargin), so that it makes mistakes a person can
// use; the last step is A.I 3 at full strength, unchanged. The numbers were
// set by matches of pbrain-duvo3 through duvo-strength on the balanced
// openings, both colours, 84 games each (docs/levels.md, 2027-01-03, d7aa48d).

namespace ai3 {

struct Level {
    int64_t nodes;  // a move's node budget (0: the caller's limits alone)
    int margin;     // how far below the best score a move may be picked (0: the best)
    int moves;      // of the best-ordered root moves, how many are tried
    bool threats;   // the root looks for wins by fours and threes, its own and the opponent's
};

inline constexpr Level kLevels[] = {
    // 약함: about "A.I 2", 57.7 % [47.2, 68.2] against it. With the root's
    // threat searches a wider margin won far more (100 nodes, 3,000 of 15
    // moves: 83.3 %; 200 nodes, 150 of 8: 93.5 %); without them and without
    // the tree's test of the opponent's fours, 3,000 of 12 won 38.1 %.
    {100, 1000, 8, false},
    // 보통: 86.9 % [79.5, 94.3] against 약함; 300 nodes, 150 of 6 moves won
    // 94.0 %.
    {200, 400, 8, true},
    // 강함: 79.8 % [71.0, 88.5] against 보통, and the full step won 89.3 %
    // [83.1, 95.5] against it; 2,000 nodes, 40 of 4 moves won only 75.0 %
    // [66.1, 83.9] against 보통.
    {5000, 20, 4, true},
    // 최강: the caller's limits and options as they are.
    {0, 0, 0, true},
};
inline constexpr int kLevelCount = static_cast<int>(sizeof kLevels / sizeof kLevels[0]);
inline constexpr int kFullLevel = kLevelCount - 1;

// The test of the moves near the best may spend this share of the step's
// budget beyond it, in percent. Set by hand.
inline constexpr int kPickShare = 50;

}  // namespace ai3

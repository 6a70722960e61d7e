#pragma once

#include <cstdint>

// A.I 3's steps of strength, weakest first. A weaker step answers within a
// smaller node budget and may take a move near the best instead of the best
// (CAi3Search::Options::pickMargin), so that it makes mistakes a person can
// use; the last step is A.I 3 at full strength, unchanged. The numbers were
// set by matches of pbrain-duvo3 through duvo-strength on the balanced
// openings, both colours, 84 games each (docs/levels.md, 2027-01-03).

namespace ai3 {

struct Level {
    int64_t nodes;  // a move's node budget (0: the caller's limits alone)
    int margin;     // how far below the best score a move may be picked (0: the best)
    int moves;      // of the best-ordered root moves, how many are tried
    bool threats;   // the root looks for wins by fours and threes, its own and the opponent's
};

inline constexpr Level kLevels[] = {
    // 약함: about "A.I 2", 45.6 % against it over three seeds (54.2, 37.5
    // and 45.2 %); a margin of 1,500 of 8 moves won 57.4 % (55.4, 54.8,
    // 61.9), 1,000 of 8 63.9 % and 2,000 of 10 41.9 %. With the root's
    // threat searches a wide margin still won far more (3,000 of 15 moves:
    // 83.3 %), so this step leaves them out.
    {100, 1750, 9, false},
    // 보통: 90.5, 91.7 and 94.0 % against 약함 over three seeds; 300 nodes,
    // 150 of 6 moves won 94.0 % against the first 약함 tried.
    {200, 400, 8, true},
    // 강함: 79.8, 79.8 and 80.4 % against 보통 over three seeds, and the
    // full step won 89.3 % against it; 2,000 nodes, 40 of 4 moves won only
    // 75.0 % [66.1, 83.9] against 보통.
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

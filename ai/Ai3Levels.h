#pragma once

#include <cstdint>

// A.I 3's steps of strength, weakest first. A weaker step answers within a
// smaller node budget and may take a move near the best instead of the best
// (CAi3Search::Options::pickMargin), so that it makes mistakes a person can
// use; the last step is A.I 3 at full strength, unchanged. docs/levels.md
// gives the matches behind each number.

namespace ai3 {

struct Level {
    int64_t nodes;  // a move's node budget (0: the caller's limits alone)
    int margin;     // how far below the best score a move may be picked (0: the best)
    int moves;      // of the best-ordered root moves, how many are tried
    bool threats;   // the root looks for wins by fours and threes, its own and the opponent's
};

inline constexpr Level kLevels[] = {
    {100, 1000, 8, false},
    {200, 400, 8, true},
    {5000, 20, 4, true},
    {0, 0, 0, true},
};
inline constexpr int kLevelCount = static_cast<int>(sizeof kLevels / sizeof kLevels[0]);
inline constexpr int kFullLevel = kLevelCount - 1;

// The test of the moves near the best may spend this share of the step's
// budget beyond it, in percent. Set by hand.
inline constexpr int kPickShare = 50;

}  // namespace ai3

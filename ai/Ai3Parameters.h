#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Every number of A.I 3's search and evaluation, with what shows its value:
// a commit whose message gives the games, or a table in docs/strength.md.
// "Set by hand" marks a value that no match has tested yet; a change to one
// is measured as docs/ai3.md says before it lands. tests/data/ai3.signature
// changes with any number here but the sizes and bounds of the last group
// (tools/ai3-param-sweep.sh shows it).

namespace ai3 {

// --- Scores -----------------------------------------------------------------

// A five now; a five k plies away scores kWin - k.
inline constexpr int kWin = 30000;
// Scores beyond kWin - kWinMargin are wins found, not evaluations.
inline constexpr int kWinMargin = 1000;

// --- Evaluation ---------------------------------------------------------------

// The worth of a pattern (PAT_NONE to PAT_FIVE) on one line through an empty
// cell, summed over the cells. Hand-set (33b4333) and fitted to 3,249
// self-play games (cf4b26c; docs/strength.md, 2026-12-31).
inline constexpr std::array<std::array<int32_t, 9>, 2> kPatternWeights = {{
    {0, 1, 3, 10, 12, 40, 45, 200, 1000},
    {0, 0, 2, 10, 21, 57, 117, 290, 1000},
}};
inline constexpr int kHandSetWeights = 0;
inline constexpr int kFittedWeights = 1;
// The weighting when A.I 3 plays black and when it plays white: the fitted
// one wins more against A.I 3 with either colour, but as white loses more
// to A.I 1 (cf4b26c; docs/strength.md, 2026-12-31).
inline constexpr int kBlackWeights = kFittedWeights;
inline constexpr int kWhiteWeights = kHandSetWeights;
// Added for a cell where one stone makes two fours or a four and an open
// three, under each weighting: 600 beat 300 and 1,000 in self-play
// (260b521); 343 is the fit's (cf4b26c).
inline constexpr std::array<int, 2> kDoubleThreat = {600, 343};
// The side to move's worth counts 5/4 (b0fa787, the fit's hand-set model).
inline constexpr int kMoverPercent = 125;
// A.I 3's own worth against the opponent's: a search that sees only so far
// blocks a growing threat a stone earlier (645f730; docs/strength.md,
// 2027-01-01).
inline constexpr int kOwnPercent = 87;

// --- Move ordering ------------------------------------------------------------

// What a cell's pattern on one line adds to its order, per pattern; a side's
// own patterns count 4/3 of that. Set by hand (661bd38).
inline constexpr std::array<int, 9> kOrderWeights = {0, 2, 5, 20, 25, 100, 120, 600, 5000};
inline constexpr int kOwnOrderTimes = 4;
inline constexpr int kOwnOrderPer = 3;

// --- Threat searches ----------------------------------------------------------

// The root's VCF first allows this many fours, then twice as many each time
// up to kRootVcfFours (with the sizes below): a short win is found before the long lines are tried,
// and the misses cached on the way cut the next try (6fdb6c1;
// docs/strength.md, 2027-01-03: a staircase won by six fours in 0.2 ms
// where 24 ms; even in games, 50.2 % [48.3, 52.1] over 504).
inline constexpr int kRootVcfFirstFours = 2;
// Threats deep the root looks for its VCT and for the opponent's, the same
// for both (8324411; docs/strength.md, 2027-01-01).
inline constexpr int kRootVctDepth = 4;
// Fours a VCF inside a VCT may play. Set by hand (661bd38).
inline constexpr int kVctVcfFours = 12;
// Threats a VCT tries at each step, best-ordered first. Set by hand (661bd38).
inline constexpr int kVctMoves = 10;
// Fours of the opponent's VCF that the tree's defence test looks for (37d2295).
inline constexpr int kDefenceFours = 10;
// Fours tried at the leaves. Set by hand (661bd38).
inline constexpr int kLeafVcfFours = 6;

// --- Tree search --------------------------------------------------------------

// Best-ordered moves searched below the root (37d2295: as white against
// A.I 1, 57 of 81 won with the limit where 50 without).
inline constexpr int kMaxBranch = 16;
// Late quiet moves are searched one ply shallower first, from this depth
// left and after this many moves (37d2295: 74 of 81 won where 57).
inline constexpr int kLateMoveDepth = 3;
inline constexpr int kLateMoveAfter = 3;
// The tree tests the opponent's fours from this depth left (8324411).
inline constexpr int kDefenceDepth = 2;
// A move the opponent vetoed in this state is a sure draw; it is taken only
// when every other move lets the opponent make five within this many of its
// stones (4f6f2c4; docs/strength.md, 2027-01-01).
inline constexpr int kDrawStones = 3;
// Answers to an open three that cost no depth on one line of the tree, and
// the depth left from which they do: 3 from one ply left plays two of the
// three lines of threes of docs/strength.md right at 1 s, where 2 and 4
// played one and 2 or 3 at the horizon too one; even in games against the
// search without them (618b288; docs/strength.md, 2027-01-03, lines of
// threes: the distance of a win by fours).
inline constexpr int kThreeExtensions = 3;
inline constexpr int kThreeExtensionDepth = 1;
// The deepest iteration; a nearly full board reaches it.
inline constexpr int kMaxDepth = 64;

// --- Budget -------------------------------------------------------------------

// The shares of the budget, in percent, by which the root's VCF, its VCT
// and its test of the opponent's VCT must end; the deepening gets the rest.
// Set by hand (661bd38, 37d2295).
inline constexpr int kRootVcfShare = 10;
inline constexpr int kRootVctShare = 30;
inline constexpr int kRootDefenceShare = 55;
// Nodes between two looks at the clock and the stop flag.
inline constexpr int kNodesPerCheck = 256;

// --- Sizes and bounds that the signature does not cover -----------------------

// Sizes, and limits that no search at a fixed node budget reaches: a change
// here need not move tests/data/ai3.signature, and tools/ai3-param-sweep.sh
// expects none of these, nor the elements named in this group, to move it.

// Evaluations stay within this, far from the wins. Never reached: the
// evaluations of the A.I Wars' positions stay below 2,000. Set by hand (661bd38).
inline constexpr int kEvalClamp = 20000;
// Plies the tree and the threat searches may reach, for the stacks; the VCF
// stops two plies short of it and the VCT four. Never reached: the longest
// line is the root's VCF, two plies a four.
inline constexpr int kMaxPly = 120;
// kPatternWeights[0][8] and kPatternWeights[1][8], a five to make, are never
// read: a side with a five to make wins, or the other blocks it, before a
// position is evaluated. kOrderWeights[8] orders only between moves that
// make or block a five, which come first by their threat bits: two fives
// that both win at once, or two blocks of a game already lost.

// Nodes the principal line of a win by fours may cost after the search, at
// most; not the search's nodes, so it moves no answer. Set by hand: a line
// found again four by four from the VCF's cache takes a few hundred.
inline constexpr int kLineNodes = 100000;
// The order score of the least urgent tactical stone (one that stops the
// opponent's double three); the more urgent ones (a five, its block, a
// double four, ...) take twice as much each step up, and a move scored from
// here up is never searched shallower. A scale, not a weight: any power of
// two above the quiet moves' scores (the pattern weights and the history,
// which stay below 2^20 at every budget met) orders and reduces alike, so
// halving it moves no answer.
inline constexpr int kTacticalScore = 1 << 21;
// Fours the root's VCF may play at the most, the last of its growing
// limits. A bound: no position met holds a line of more than 16 fours (the
// staircases fit ten steps on the board), so 23 or 25 reads alike. Set by
// hand (661bd38).
inline constexpr int kRootVcfFours = 24;
// kOrderWeights[7], an open four made or stopped, orders only cells that
// their threat bits already put first; two of them would have to tie within
// a point on their other lines for it to decide.

// The transposition table, unless a caller gives another size.
inline constexpr std::size_t kDefaultHashBytes = std::size_t{64} << 20;
// Entries of the caches of VCF and VCT answers and of refusal tests.
inline constexpr std::size_t kVcfCacheSize = std::size_t{1} << 16;
inline constexpr std::size_t kVctCacheSize = std::size_t{1} << 16;
inline constexpr std::size_t kRefusalCacheSize = std::size_t{1} << 12;

}  // namespace ai3

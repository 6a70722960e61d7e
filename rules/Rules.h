#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/Board.h"
#include "rules/Renju.h"

// The rule sets a game is played under. Duvo is this game's own: exactly
// five wins, and a stone that gives its colour a double three is refused
// and taken back with the move before it.
enum class GameRule { Duvo, Freestyle, Standard, Renju };

struct RuleFacts {
    GameRule rule;
    const char* word;         // on the command line and in RU[] of a record
    int gomocupRule;          // the INFO rule that tells a brain
    bool refusesDoubleThree;  // this game's refusal (INFO doublethree 1)
    bool blackOverlineWins;   // five or more in a row wins; else exactly five
    bool whiteOverlineWins;
    bool blackForbidden;  // renju's forbidden stones of black lose
};

inline constexpr RuleFacts kRules[] = {
    {GameRule::Duvo, "duvo", 1, true, false, false, false},
    {GameRule::Freestyle, "freestyle", 0, false, true, true, false},
    {GameRule::Standard, "standard", 1, false, false, false, false},
    {GameRule::Renju, "renju", 4, false, false, true, true},
};

const RuleFacts& FactsOf(GameRule rule);
const char* RuleWord(GameRule rule);
// The rule of a word of kRules, compared without regard to case.
std::optional<GameRule> RuleNamed(std::string_view word);
// "duvo, freestyle, standard, renju"
std::string RuleWords();

// Whether the stone of nColour just put on (nCol, nRow) of g_board wins
// under the rule, on a board where nColour had no win before it.
bool StoneWins(GameRule rule, int nCol, int nRow, int nColour);

// Whether nColour has won on g_board under the rule; under this game's own
// the five test below, as CGame::HasFive.
bool HasWin(GameRule rule, int nColour);
// The stones of one line of nColour that wins under the rule, from one end;
// empty when there is none.
std::vector<std::pair<int, int>> WinningLine(GameRule rule, int nColour);

// Whether a stone of nColour on the empty cell (nCol, nRow) of g_board
// would be forbidden under the rule, and why: renju's forbidden stones of
// black; never under the other rules.
RenjuForbidden ForbiddenStone(GameRule rule, int nCol, int nRow, int nColour);
const char* ForbiddenName(RenjuForbidden forbidden);

// This game's five test, which A.I 3's position follows: from a cell,
// the first direction (in kFiveDirections' order) with five stones of the
// colour decides whether they are exactly five, so a five may go unseen
// from one of its ends.
inline constexpr int kFiveDirections[8][2] = {
    {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1},
};
int IsExactFiveAt(int x, int y, int nColour);
// Whether some stone of nColour sees its exact five after a stone of nColour
// on (nCol, nRow), on a board where none did before it.
int MakesExactFive(int nCol, int nRow, int nColour);

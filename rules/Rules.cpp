/*
 * Looks up the facts of a rule in kRules and uses them to judge wins and forbidden stones on
 * g_board. For freestyle, standard and renju, StoneWins and WinningLine measure whole runs, and
 * the colour decides whether an overline wins. Duvo rests on IsExactFiveAt instead, reached
 * through MakesExactFive for one new stone and through HasWin for the whole board. StoneWins is
 * asked after the stone is on g_board, ForbiddenStone before.
 */
#include "rules/Rules.h"

#include <cctype>

// The reference points into kRules, so it stays valid for the whole run. A rule without a row
// there gets the first row, Duvo's.
const RuleFacts& FactsOf(GameRule rule) {
    for (const RuleFacts& facts : kRules) {
        if (facts.rule == rule) {
            return facts;
        }
    }
    return kRules[0];
}

const char* RuleWord(GameRule rule) {
    return FactsOf(rule).word;
}

// Only the caller's word is lowered, so the words in kRules must stay in lower case to be found.
// Comparing the sizes first keeps word[i] in range and turns away an empty word.
std::optional<GameRule> RuleNamed(std::string_view word) {
    for (const RuleFacts& facts : kRules) {
        const std::string_view own = facts.word;
        bool same = own.size() == word.size();
        for (size_t i = 0; same && i < own.size(); ++i) {
            // A char may be negative, which tolower does not accept, hence the cast.
            same = std::tolower(static_cast<unsigned char>(word[i])) == own[i];
        }
        if (same) {
            return facts.rule;
        }
    }
    return std::nullopt;
}

std::string RuleWords() {
    std::string words;
    for (const RuleFacts& facts : kRules) {
        words += (words.empty() ? "" : ", ") + std::string(facts.word);
    }
    return words;
}

namespace {

// The stones of the colour in a row through (x, y) along one line.
int RunThrough(int x, int y, int dx, int dy, int nColour) {
    // The cell (x, y) is counted without being read. With stones one step ahead and one and two
    // steps behind, the result is 1 + 1 + 2 = 4.
    int n = 1;
    for (int k = 1; GetCell(x + k * dx, y + k * dy) == nColour; ++k) {
        ++n;
    }
    for (int k = 1; GetCell(x - k * dx, y - k * dy) == nColour; ++k) {
        ++n;
    }
    return n;
}

}  // namespace

bool StoneWins(GameRule rule, int nCol, int nRow, int nColour) {
    if (rule == GameRule::Duvo) {
        return MakesExactFive(nCol, nRow, nColour) != 0;
    }
    const RuleFacts& facts = FactsOf(rule);
    const bool overlineWins =
        nColour == CELL_BLACK ? facts.blackOverlineWins : facts.whiteOverlineWins;
    // Entries 4 to 7 hold one of each pair of opposite directions. RunThrough looks both ways, so
    // each line is measured once.
    for (int d = 4; d < 8; ++d) {
        const int n = RunThrough(nCol, nRow, kFiveDirections[d][0], kFiveDirections[d][1], nColour);
        // A run of six under renju wins for white but not for black.
        if (n == 5 || (n > 5 && overlineWins)) {
            return true;
        }
    }
    return false;
}

std::vector<std::pair<int, int>> WinningLine(GameRule rule, int nColour) {
    const RuleFacts& facts = FactsOf(rule);
    const bool overlineWins =
        nColour == CELL_BLACK ? facts.blackOverlineWins : facts.whiteOverlineWins;
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            if (GetCell(x, y) != nColour) {
                continue;
            }
            for (int d = 4; d < 8; ++d) {
                const int dx = kFiveDirections[d][0];
                const int dy = kFiveDirections[d][1];
                // A run is measured only from its first stone. Without this, the second stone of a
                // row of six would count five and pass for an exact five.
                if (GetCell(x - dx, y - dy) == nColour) {
                    continue;
                }
                int n = 1;
                while (GetCell(x + n * dx, y + n * dy) == nColour) {
                    ++n;
                }
                if (n == 5 || (n > 5 && overlineWins)) {
                    std::vector<std::pair<int, int>> line;
                    for (int k = 0; k < n; ++k) {
                        line.emplace_back(x + k * dx, y + k * dy);
                    }
                    return line;
                }
            }
        }
    }
    return {};
}

bool HasWin(GameRule rule, int nColour) {
    if (rule != GameRule::Duvo) {
        return !WinningLine(rule, nColour).empty();
    }
    // This game's own five test, which may miss a five from one of its ends.
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            if (GetCell(x, y) == nColour && IsExactFiveAt(x, y, nColour)) {
                return true;
            }
        }
    }
    return false;
}

RenjuForbidden ForbiddenStone(GameRule rule, int nCol, int nRow, int nColour) {
    // An occupied cell also gives none, so none alone does not mean that a stone can go there.
    if (nColour != CELL_BLACK || !FactsOf(rule).blackForbidden ||
        GetCell(nCol, nRow) != CELL_EMPTY) {
        return RenjuForbidden::none;
    }
    return BlackStoneForbidden(g_board, nCol, nRow);
}

const char* ForbiddenName(RenjuForbidden forbidden) {
    switch (forbidden) {
        case RenjuForbidden::doubleThree:
            return "double three";
        case RenjuForbidden::doubleFour:
            return "double four";
        case RenjuForbidden::overline:
            return "overline";
        case RenjuForbidden::none:
            break;
    }
    return "none";
}

// The stone must already be on g_board, because IsExactFiveAt reads it there.
int MakesExactFive(int nCol, int nRow, int nColour) {
    // What IsExactFiveAt sees can change only where it reads the stone: at
    // the stone and at the cells up to five steps from it on its lines. Such
    // a change needs a line of exactly five through the stone.
    bool bExactRun = false;
    for (int d = 4; d < 8 && !bExactRun; ++d) {
        const int dc = kFiveDirections[d][0];
        const int dr = kFiveDirections[d][1];
        int n = 1;
        // Five steps each way are enough: a run cut off by the limit already counts six, so n is 5
        // only for a run seen whole.
        for (int k = 1; k < 6 && GetCell(nCol + k * dc, nRow + k * dr) == nColour; ++k) {
            ++n;
        }
        for (int k = 1; k < 6 && GetCell(nCol - k * dc, nRow - k * dr) == nColour; ++k) {
            ++n;
        }
        bExactRun = n == 5;
    }
    if (!bExactRun) {
        return 0;
    }
    if (IsExactFiveAt(nCol, nRow, nColour)) {
        return 1;
    }
    // A stone inside the five does not see it, but an end does. With a five from (5,9) to (9,9)
    // completed at (7,9), that stone counts three each way, while (5,9), two steps off, counts all
    // five.
    for (const auto& d : kFiveDirections) {
        for (int k = 1; k <= 5; ++k) {
            const int x = nCol + k * d[0];
            const int y = nRow + k * d[1];
            if (GetCell(x, y) == nColour && IsExactFiveAt(x, y, nColour)) {
                return 1;
            }
        }
    }
    return 0;
}

int IsExactFiveAt(int x, int y, int nColour) {
    for (const auto& d : kFiveDirections) {
        int n = 0;
        while (n < 5 && GetCell(x + n * d[0], y + n * d[1]) == nColour) {
            ++n;
        }
        if (n < 5) {
            continue;
        }
        // The first direction with five stones settles the answer, even when a sixth makes it 0
        // and a later direction holds an exact five. The order of kFiveDirections is therefore
        // part of the rule.
        return GetCell(x - d[0], y - d[1]) != nColour &&
               GetCell(x + 5 * d[0], y + 5 * d[1]) != nColour;
    }
    return 0;
}

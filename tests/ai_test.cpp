/*
 * Exercises the two computer players, CAiPlayer1 and CAiPlayer2, step by step: pattern scan,
 * candidate list, window scoring, move choice, double-three test and finally self-play. The
 * players work on the global g_board, which the tests fill through SetCell, so the fixture clears
 * it around each test and tests that loop over positions clear or refill it themselves. Tests of a
 * single step set player fields such as m_nPriority by hand first; tests of a whole decision call
 * Think or ChooseMove and read the move from m_nMoveCol and m_nMoveRow. ChooseMove is expected to
 * leave the board as it was, so putting the chosen stone down is the caller's job.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "ai/AiPlayer.h"
#include "ai/Patterns.h"
#include "rules/Board.h"
#include "support/RecordingHooks.h"

namespace {

constexpr int OWN = CELL_BLACK;
constexpr int OTHER = CELL_WHITE;

struct Stone {
    int nCol;
    int nRow;
    int nColour;
};

using Cell = std::pair<int, int>;
using Board = std::array<unsigned char, BOARD_CELLS>;

// Adds to whatever is on the board already; a test that needs a bare position calls ClearBoard
// first.
void Place(const std::vector<Stone>& stones) {
    for (const Stone& s : stones) {
        SetCell(s.nCol, s.nRow, s.nColour);
    }
}

// Both end columns are included: Row(5, 8, 9, OWN) gives four stones, (5, 9) to (8, 9). A start
// column beyond the end column gives an empty list.
std::vector<Stone> Row(int nFromCol, int nToCol, int nRow, int nColour) {
    std::vector<Stone> stones;
    for (int c = nFromCol; c <= nToCol; ++c) {
        stones.push_back({c, nRow, nColour});
    }
    return stones;
}

// Takes the left list by value, so the copy can be extended and returned. A braced list cannot be
// an operand of +, which is why callers spell out std::vector<Stone>{...}.
std::vector<Stone> operator+(std::vector<Stone> a, const std::vector<Stone>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies the global board into a std::array, whose == lets EXPECT_EQ compare whole positions at
// once.
Board Snapshot() {
    Board board;
    std::memcpy(board.data(), g_board, BOARD_CELLS);
    return board;
}

// Keeps the list's order, so comparing the result also checks the order in which gaps were added.
// Entries from m_nCandidates on are leftovers and are not read.
std::vector<Cell> ListedCells(const CRefAiPlayer2& player) {
    std::vector<Cell> cells;
    for (int i = 0; i < player.m_nCandidates; ++i) {
        cells.emplace_back(player.m_candidates[i].nCol, player.m_candidates[i].nRow);
    }
    return cells;
}

// Sets the priority together with the type, because a candidate is stored with m_nPriority as its
// value. The list is not emptied first: a player that already holds candidates gets the new ones
// merged in, which the second-think test relies on.
void ScanAllTypes(CAiPlayer2& player) {
    for (int t = 0; t < kLinePatternTypeCount; ++t) {
        player.m_nPriority = t;
        player.ScanPattern(t);
    }
}

// A full board without a line of three of one colour in any direction, so
// that no line pattern and no window pattern can match anywhere.
void FillWithoutPatterns() {
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            // Colours come in pairs along a row and alternate down a column: row 0 reads 1, 1, 2,
            // 2, 1, 1 and column 0 reads 1, 2, 1, 2. The diagonal from (0, 0) reads 1, 2, 2, 1, 1,
            // 2, 2, so no run is longer than two.
            SetCell(c, r, 1 + (c / 2 + r) % 2);
        }
    }
}

Cell MoveOf(const CRefAiPlayer2& player) {
    return {player.m_nMoveCol, player.m_nMoveRow};
}

// Clearing on both sides keeps stones from leaking in from an earlier test or out to a later one,
// since the board is shared by the whole program.
class AiTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBoard(); }
    void TearDown() override { ClearBoard(); }

    // ChooseMove must leave the board exactly as it found it and answer an
    // empty cell.
    template <class Player>
    Cell Choose(Player& player) {
        // Needs a board with at least one empty cell; on a full one the move is (-1, -1) and the
        // last expectation cannot hold. The checks are EXPECT rather than ASSERT because gtest's
        // ASSERT macros can only return from a void function.
        const Board before = Snapshot();
        player.ChooseMove();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(GetCell(player.m_nMoveCol, player.m_nMoveRow), CELL_EMPTY);
        return MoveOf(player);
    }
};

// ------------------------------------------------------------------ scanner

struct ScanCase {
    const char* name;
    std::vector<Stone> stones;
    // Serves as the pattern type to scan and as the priority stored with the gaps found.
    int nType;
    std::vector<Cell> gaps;  // in the order they reach the list
};

// The scan tries a pattern from a start stone in a direction, and the cases pin which starts
// count. For five in a row on columns 5 to 9, type 0 fits from column 6 rightwards with gap (10,
// 9) and from column 8 leftwards with gap (4, 9); from the two end stones the would-be gap is
// itself a stone. For three on columns 15 to 17, the cell (18, 9) is not listed, because five
// cells rightwards from 15 would leave the board.
TEST_F(AiTest, ScanPatternFindsExactlyTheGapsOfItsType) {
    // Row by row, which is the order the scan is expected to list them in.
    const std::vector<Cell> neighbours = {{8, 8},  {9, 8},  {10, 8}, {8, 9},
                                          {10, 9}, {8, 10}, {9, 10}, {10, 10}};
    const ScanCase cases[] = {
        {"single own stone, all eight neighbours", {{9, 9, OWN}}, 18, neighbours},
        {"own stone is no opponent pattern", {{9, 9, OWN}}, 19, {}},
        {"single opponent stone", {{9, 9, OTHER}}, 19, neighbours},
        {"three at the edge: no room towards it", Row(15, 17, 9, OWN), 6, {{14, 9}}},
        {"four closed by an opponent stone is still type 0",
         Row(5, 8, 9, OWN) + std::vector<Stone>{{4, 9, OTHER}},
         0,
         {{9, 9}}},
        {"four seen as threes from its second and third stones",
         Row(5, 8, 9, OWN),
         14,
         {{9, 9}, {4, 9}}},
        {"five matches only from its later stones", Row(5, 9, 9, OWN), 0, {{10, 9}, {4, 9}}},
        {"blocking stone inside the room hides the three",
         Row(5, 7, 9, OWN) + std::vector<Stone>{{9, 9, OTHER}},
         6,
         {{4, 9}}},
        {". x x G x .", {{5, 9, OWN}, {6, 9, OWN}, {8, 9, OWN}}, 7, {{7, 9}}},
        {"a closed type does not look past its extension",
         {{5, 9, OWN}, {6, 9, OWN}, {7, 9, OWN}, {9, 9, OWN}, {10, 9, OTHER}},
         2,
         {{8, 9}}},
        {". x x G x O is not type 7",
         {{5, 9, OWN}, {6, 9, OWN}, {8, 9, OWN}, {9, 9, OTHER}},
         7,
         {}},
        {". o o G o X is not type 9",
         {{5, 9, OTHER}, {6, 9, OTHER}, {8, 9, OTHER}, {9, 9, OWN}},
         9,
         {}},
        {"corner stone has no room anywhere", {{0, 0, OWN}}, 18, {}},
    };
    for (const ScanCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        ClearBoard();
        Place(tc.stones);
        CAiPlayer2 player(9, 9, OWN);
        // ScanPattern is called directly here, so the priority has to be set by hand; the loop
        // below checks that it ends up as the value of the gaps.
        player.m_nPriority = tc.nType;
        player.ScanPattern(tc.nType);
        EXPECT_EQ(ListedCells(player), tc.gaps);
        for (int i = 0; i < player.m_nCandidates; ++i) {
            EXPECT_EQ(player.m_candidates[i].nValue, tc.nType);
        }
    }
}

// With own stones on the board, the types marked bOwn are skipped and the opponent's types must
// find nothing; on the empty board the whole table is scanned. One player collects over all the
// scans, so a single count at the end covers them together.
TEST_F(AiTest, NoStonesOfTheTypesColourYieldNoGap) {
    for (const bool bOwnStones : {false, true}) {
        ClearBoard();
        if (bOwnStones) {
            Place(Row(3, 5, 4, OWN) + Row(8, 9, 12, OWN));
        }
        CAiPlayer2 player(9, 9, OWN);
        for (int t = 0; t < kLinePatternTypeCount; ++t) {
            if (bOwnStones && kLinePatternTypes[t].bOwn) {
                continue;
            }
            player.m_nPriority = t;
            player.ScanPattern(t);
        }
        EXPECT_EQ(player.m_nCandidates, 0) << "own stones: " << bOwnStones;
    }
}

TEST_F(AiTest, AddIfRoomNeedsFiveCellsOnTheBoard) {
    // The arguments of AddIfRoom are the start cell, the gap, the step and the colour. Room is
    // counted from the start cell along the step: from column 15 rightwards it is 15 to 19, from
    // column 16 leftwards it is 16 to 12.
    Place(Row(15, 16, 9, OWN));
    CAiPlayer2 player(9, 9, OWN);
    player.m_nPriority = 12;
    EXPECT_FALSE(player.AddIfRoom(15, 9, 17, 9, 1, 0, OWN));  // room would reach column 19
    EXPECT_EQ(player.m_nCandidates, 0);
    EXPECT_TRUE(player.AddIfRoom(16, 9, 14, 9, -1, 0, OWN));
    EXPECT_EQ(ListedCells(player), (std::vector<Cell>{{14, 9}}));
    // The opponent's stone goes on column 14 while the gap asked for next is column 13, so the
    // refusal is due to the stone in the room and not to an occupied gap.
    SetCell(14, 9, OTHER);
    EXPECT_FALSE(player.AddIfRoom(16, 9, 13, 9, -1, 0, OWN));  // blocker inside the room
}

// ---------------------------------------------------------- candidate list

TEST_F(AiTest, AddCandidateMergesAndMarksTwoUrgentTypes) {
    struct Case {
        int nFirst, nSecond, nKept, bThreat;
    };
    // The smaller value is the more urgent one and is kept whichever comes first. Types 6 and 8 on
    // one cell raise the double-threat flag in either order; the same type twice does not, nor do
    // 3 with 12 or 9 with 10.
    const Case cases[] = {
        {6, 8, 6, 1}, {8, 6, 6, 1}, {6, 6, 6, 0}, {3, 12, 3, 0}, {12, 3, 3, 0}, {9, 10, 9, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.nFirst << " then " << tc.nSecond);
        CAiPlayer2 player(9, 9, OWN);
        player.m_nPriority = tc.nFirst;
        player.AddCandidate(4, 4);  // the first entry takes part like any other
        player.AddCandidate(4, 5);  // same column, another cell
        player.AddCandidate(5, 4);  // same row, another cell
        // The second round names just the first cell again, so the count must stay at three and
        // the neighbours, which share a column or a row with it, must keep their value.
        player.m_nPriority = tc.nSecond;
        player.AddCandidate(4, 4);
        ASSERT_EQ(player.m_nCandidates, 3);
        EXPECT_EQ(player.m_candidates[0].nValue, tc.nKept);
        EXPECT_EQ(player.m_candidates[1].nValue, tc.nFirst);
        EXPECT_EQ(player.m_candidates[2].nValue, tc.nFirst);
        EXPECT_EQ(player.m_bDoubleThreat, tc.bThreat);
    }
}

TEST_F(AiTest, FullListShowsMessageAndKeepsOnlyItsFirstEntry) {
    CRecordingHooks hooks;
    CAiPlayer2 player(9, 9, OWN);
    player.m_nPriority = 15;
    // Columns are the outer loop, so the entry for (c, r) has index c * 19 + r; (18, 18) is at 18
    // * 19 + 18 = 360, the last place in the list.
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            player.AddCandidate(c, r);
        }
    }
    ASSERT_EQ(player.m_nCandidates, kMaxCandidates);
    player.m_nPriority = 4;
    player.AddCandidate(18, 18);  // known cell: merged, no message
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_EQ(player.m_candidates[360].nValue, 4);

    // Column 19 is off the board, so this cell cannot be in the list yet and has to overflow it.
    // The overflowing cell itself is dropped: what remains is the old first entry, (0, 0).
    player.AddCandidate(19, 0);
    EXPECT_EQ(hooks.messages, std::vector<std::string>{"오류!!"});
    EXPECT_EQ(player.m_nCandidates, 1);
    EXPECT_EQ(player.m_candidates[0].nCol, 0);
    EXPECT_EQ(player.m_candidates[0].nRow, 0);
    player.AddCandidate(3, 3);  // the list works on afterwards
    EXPECT_EQ(player.m_nCandidates, 2);
}

// ---------------------------------------------------------- window scoring

int ScoreOf(CAiPlayer1& player, int nCol, int nRow, int nColour) {
    // Emptying the list puts the new score in entry 0. ScoreCell adds no entry for a cell that
    // scores nothing, so an empty list afterwards is read as 0.
    player.m_nCandidates = 0;
    player.ScoreCell(nCol, nRow, nColour);
    if (player.m_nCandidates == 0) {
        return 0;
    }
    EXPECT_EQ(player.m_nCandidates, 1);
    EXPECT_EQ(player.m_candidates[0].nCol, nCol);
    EXPECT_EQ(player.m_candidates[0].nRow, nRow);
    return player.m_candidates[0].nValue;
}

TEST_F(AiTest, ScoreCellSumsAllMatchingRowsOfTheFourLines) {
    struct Case {
        const char* name;
        std::vector<Cell> stones;
        std::vector<Cell> cells;
        int nScore;  // for the opponent; the player's own colour adds 1000
    };
    const Case cases[] = {
        {"neighbours of a single stone",
         {{9, 9}},
         {{8, 8}, {9, 8}, {10, 8}, {8, 9}, {10, 9}, {8, 10}, {9, 10}, {10, 10}},
         3},
        {"two steps from a single stone", {{9, 9}}, {{11, 9}}, 0},
        {"both ends of four in a row", {{5, 9}, {6, 9}, {7, 9}, {8, 9}}, {{9, 9}, {4, 9}}, 101105},
        {"stone on the edge, cells beside it", {{0, 9}}, {{0, 8}, {0, 10}}, 3},
        {"stone on the edge, cells towards the middle", {{0, 9}}, {{1, 9}, {1, 8}, {1, 10}}, 0},
    };
    for (const Case& tc : cases) {
        // The player's colour stays OWN while the stones change colour, so the two passes differ
        // just in whose stones are scored.
        for (const int nColour : {OTHER, OWN}) {
            SCOPED_TRACE(testing::Message() << tc.name << ", colour " << nColour);
            ClearBoard();
            for (const Cell& s : tc.stones) {
                SetCell(s.first, s.second, nColour);
            }
            CAiPlayer1 player(9, 9, OWN);
            // The 1000 is added once for the cell, not once for each matching row, and not at all
            // to a zero: 3 becomes 1003, 101105 becomes 102105, and 0 stays 0.
            const int nExpected = tc.nScore > 0 && nColour == OWN ? tc.nScore + 1000 : tc.nScore;
            for (const Cell& cell : tc.cells) {
                EXPECT_EQ(ScoreOf(player, cell.first, cell.second, nColour), nExpected)
                    << cell.first << "," << cell.second;
            }
        }
    }
}

// ------------------------------------------------------------- move choice

TEST_F(AiTest, CornerStoneGivesNoGapSoAi2Walks) {
    // A stone in the corner has no room for a pattern, so the list stays empty and the move comes
    // from the walk. The walk begins on the start cell itself: (0, 0) is taken, so it goes on to
    // (1, 0), while the empty (5, 5) is answered at once.
    SetCell(0, 0, OTHER);
    CAiPlayer2 fromStone(0, 0, OWN);
    EXPECT_EQ(Choose(fromStone), Cell(1, 0));
    EXPECT_EQ(fromStone.m_nCandidates, 0);
    CAiPlayer2 fromEmpty(5, 5, OWN);
    EXPECT_EQ(Choose(fromEmpty), Cell(5, 5));
}

TEST_F(AiTest, WalkWrapsToTheNextRowAndFromTheLastCellToTheFirst) {
    struct Case {
        Cell start;
        std::vector<Cell> empties;
        Cell move;
    };
    // The first two cases include a decoy, an empty cell earlier in the start's own row. A walk
    // that wrapped within row 5 would answer (5, 5) instead of (0, 6), and one that wrapped within
    // row 18 would answer (5, 18) instead of (0, 0).
    const Case cases[] = {
        {{18, 5}, {{5, 5}, {0, 6}}, {0, 6}},
        {{18, 18}, {{5, 18}, {0, 0}}, {0, 0}},
        {{3, 7}, {{2, 7}}, {2, 7}},  // round the whole board to a cell before the start
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.start.first << "," << tc.start.second);
        // Refills the whole board for each case, which also closes the cells the previous case had
        // emptied.
        FillWithoutPatterns();
        for (const Cell& e : tc.empties) {
            SetCell(e.first, e.second, CELL_EMPTY);
        }
        CAiPlayer2 ai2(tc.start.first, tc.start.second, OWN);
        EXPECT_EQ(Choose(ai2), tc.move);
        EXPECT_EQ(ai2.m_nCandidates, 0);
        // "A.I 1" walks the same way when no cell scores for either colour.
        CAiPlayer1 ai1(tc.start.first, tc.start.second, OTHER);
        EXPECT_EQ(Choose(ai1), tc.move);
        EXPECT_EQ(ai1.m_nCandidates, 0);
    }
}

// Calls ChooseMove directly because Choose expects an empty cell as the answer, whereas here the
// answer must be (-1, -1).
TEST_F(AiTest, FullBoardGivesNoMove) {
    FillWithoutPatterns();
    const Board before = Snapshot();
    CAiPlayer2 ai2(4, 4, OWN);
    ai2.ChooseMove();
    EXPECT_EQ(MoveOf(ai2), Cell(-1, -1));
    CAiPlayer1 ai1(4, 4, OWN);
    ai1.ChooseMove();
    EXPECT_EQ(MoveOf(ai1), Cell(-1, -1));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AiTest, Ai2BlocksOpponentFourBeforeCompletingItsBrokenFour) {
    // Own stones on columns 3, 4, 5 and 7 of row 3 would make five with (6, 3). The opponent's
    // four on row 10 is closed on the left by (2, 10), so (7, 10) is the one cell that blocks it,
    // and it is the move expected.
    Place(std::vector<Stone>{{3, 3, OWN}, {4, 3, OWN}, {5, 3, OWN}, {7, 3, OWN}, {2, 10, OWN}} +
          Row(3, 6, 10, OTHER));
    CAiPlayer2 player(6, 10, OWN);
    EXPECT_EQ(Choose(player), Cell(7, 10));
}

TEST_F(AiTest, Ai2CompletesItsFourAtTheLastOfTheEquallyRankedGaps) {
    Place(Row(5, 8, 9, OWN));
    CAiPlayer2 player(8, 9, OWN);
    // The trial stone on (4, 9) makes five, columns 4 to 8. The four on columns 5 to 8 within it
    // still has its gap at (9, 9), so the scan after the trial finds type 0; the other end mirrors
    // this.
    EXPECT_EQ(player.BestPriorityAfter(4, 9, OWN), 0);
    EXPECT_EQ(player.BestPriorityAfter(9, 9, OWN), 0);
    // (9, 9) is listed first, (4, 9) second; both get v = 0 and the last wins.
    EXPECT_EQ(Choose(player), Cell(4, 9));
}

TEST_F(AiTest, Ai2TriesItsCandidatesOneStoneAheadForBothColours) {
    struct Case {
        const char* name;
        std::vector<Stone> stones;
        Cell move;
    };
    // In the second case (9, 9) enters the list as a neighbour of the opponent's stone, type 19,
    // while the neighbours of the own stone enter with the better type 18. It is chosen all the
    // same, because the comparison uses the result of the trial stones and not the listed
    // priority.
    const Case cases[] = {
        // Quiet: the smallest v over all candidates, counting the
        // opponent's stone on the cell as well as the player's own.
        {"between two opponent stones", {{8, 8, OTHER}, {10, 10, OTHER}}, {9, 9}},
        {"best v is not among the best priorities", {{8, 9, OTHER}, {11, 11, OWN}}, {9, 9}},
        // Urgent: only the cells of the most urgent type are tried.
        {"opponent open three", Row(9, 11, 9, OTHER), {8, 9}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ClearBoard();
        Place(tc.stones);
        CAiPlayer2 player(9, 9, OWN);
        EXPECT_EQ(Choose(player), tc.move);
    }
}

TEST_F(AiTest, BestPriorityAfterRestoresCellAndCountButKeepsItsEntries) {
    CAiPlayer2 player(9, 9, OWN);
    for (int i = 0; i < 10; ++i) {
        // The value 99 is a marker that no scan writes, so it shows afterwards which entries were
        // overwritten.
        player.m_candidates[i] = {99, i, 0};
    }
    player.m_nCandidates = 3;
    // A lone corner stone matches no type, and 20, one past the highest type used here, is the
    // answer for that. Nothing was listed, so the marker in entry 0 survives.
    EXPECT_EQ(player.BestPriorityAfter(0, 0, OTHER), 20);
    EXPECT_EQ(player.m_nCandidates, 3);
    EXPECT_EQ(GetCell(0, 0), CELL_EMPTY);
    EXPECT_EQ(player.m_candidates[0].nValue, 99);

    EXPECT_EQ(player.BestPriorityAfter(9, 9, OWN), 18);
    EXPECT_EQ(player.m_nCandidates, 3);
    EXPECT_EQ(GetCell(9, 9), CELL_EMPTY);
    // The scan's eight gaps overwrite entries 0..7; entry 8 is untouched.
    EXPECT_EQ(player.m_candidates[0].nValue, 18);
    EXPECT_EQ(player.m_candidates[0].nCol, 8);
    EXPECT_EQ(player.m_candidates[0].nRow, 8);
    EXPECT_EQ(player.m_candidates[7].nCol, 10);
    EXPECT_EQ(player.m_candidates[7].nRow, 10);
    EXPECT_EQ(player.m_candidates[8].nValue, 99);

    // Own open three next to the opponent's: (8, 9) is the gap of types 6
    // and 8, so the answer is 0 and the flag stays set afterwards.
    Place(std::vector<Stone>{{5, 9, OWN}, {6, 9, OWN}} +
          std::vector<Stone>{{8, 10, OTHER}, {8, 11, OTHER}, {8, 12, OTHER}});
    // Taken after the stones are placed and before the trial, so the comparison at the end shows
    // that the trial stone on (7, 9) was removed again.
    const Board before = Snapshot();
    EXPECT_EQ(player.BestPriorityAfter(7, 9, OWN), 0);
    EXPECT_EQ(player.m_bDoubleThreat, 1);
    EXPECT_EQ(player.m_nCandidates, 3);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AiTest, Ai1PrefersItsOwnCellOnlyWhenItScoresHigher) {
    // A single own stone gives its neighbours 3 + 1000 = 1003, the score that the opponent's cell
    // has to equal further down.
    SetCell(14, 14, OWN);
    CAiPlayer1 alone(14, 14, OWN);
    // Eight neighbours score 1003; the last in row-major order wins.
    EXPECT_EQ(Choose(alone), Cell(15, 15));

    // The opponent's split two on a short diagonal scores 1003 at (2, 2).
    Place({{1, 3, OTHER}, {3, 1, OTHER}});
    CAiPlayer1 player(14, 14, OWN);
    const Candidate own = player.BestCellFor(OWN);
    const Candidate other = player.BestCellFor(OTHER);
    EXPECT_EQ(own.nValue, 1003);
    EXPECT_EQ(other.nValue, 1003);
    EXPECT_EQ(other.nCol, 2);
    EXPECT_EQ(other.nRow, 2);
    // Both sides' best cells score 1003, and on a tie the opponent's cell is taken; the own cell
    // would need a strictly higher score.
    EXPECT_EQ(Choose(player), Cell(2, 2));
}

TEST_F(AiTest, Ai1SecondThinkNeverRepeatsTheRefusedCell) {
    // (10, 9) makes a horizontal and a vertical open three.
    Place({{8, 9, OWN}, {9, 9, OWN}, {10, 10, OWN}, {10, 11, OWN}});
    // A bare Think shows the move that would be refused. Without this precondition the check that
    // ChooseMove answers something else would prove nothing.
    CAiPlayer1 first(9, 9, OWN);
    first.Think();
    ASSERT_EQ(MoveOf(first), Cell(10, 9));

    CAiPlayer1 player(9, 9, OWN);
    const Cell move = Choose(player);
    EXPECT_NE(move, Cell(10, 9));
    // The answer is put on the board before the test for a double three, because ChooseMove has
    // left the board without it.
    SetCell(move.first, move.second, OWN);
    CAiPlayer1 tester(0, 0, CELL_WHITE);
    EXPECT_FALSE(tester.HasDoubleThree(OWN));
}

// Rebuilds by hand the state that a second Think starts from, and compares counts to show that
// candidates of the first Think are carried over. The order matters: the first player's list must
// be copied before its second Think changes it.
TEST_F(AiTest, Ai2SecondThinkAddsToTheListOfTheFirst) {
    Place({{10, 10, OWN}, {11, 7, OWN}, {11, 9, OWN}, {12, 10, OWN}, {12, 8, OTHER}});
    // A plain scan of the same position gives the count to expect after Think, whose trial scans
    // must not leave a changed count behind.
    CAiPlayer2 scanned(9, 9, OWN);
    ScanAllTypes(scanned);

    CAiPlayer2 player(9, 9, OWN);
    player.Think();
    ASSERT_EQ(MoveOf(player), Cell(11, 10));
    EXPECT_EQ(player.m_nCandidates, scanned.m_nCandidates);  // count restored

    // What the second Think starts from: the first Think's count with the
    // entries that its last trial scan left, merged with the new scan.
    SetCell(11, 10, OWN);
    CAiPlayer1 tester(0, 0, CELL_WHITE);
    ASSERT_TRUE(tester.HasDoubleThree(OWN));
    CAiPlayer2 carried(9, 9, OWN);
    std::copy(player.m_candidates, player.m_candidates + kMaxCandidates, carried.m_candidates);
    carried.m_nCandidates = player.m_nCandidates;
    carried.m_bDoubleThreat = player.m_bDoubleThreat;
    ScanAllTypes(carried);
    // Scans the same board from an empty list. Its count has to differ from the player's,
    // otherwise the position could not tell a carried list from a new one.
    CAiPlayer2 fresh(9, 9, OWN);
    ScanAllTypes(fresh);

    player.Think();
    EXPECT_EQ(player.m_nCandidates, carried.m_nCandidates);
    EXPECT_NE(player.m_nCandidates, fresh.m_nCandidates);
    EXPECT_EQ(MoveOf(player), Cell(13, 10));
    // Takes the refused stone away so that ChooseMove starts from the original position and goes
    // through both thinks itself, ending with the same move and count.
    SetCell(11, 10, CELL_EMPTY);

    CAiPlayer2 chooser(9, 9, OWN);
    EXPECT_EQ(Choose(chooser), Cell(13, 10));
    EXPECT_EQ(chooser.m_nCandidates, carried.m_nCandidates);
}

// ---------------------------------------------------------- double three

TEST_F(AiTest, DoubleThreeCountsCellsWithExactlyOneThreePattern) {
    struct Case {
        const char* name;
        std::vector<Stone> stones;
        std::set<Cell> threeCells;
        bool bDoubleThree;
    };
    const std::vector<Stone> open = Row(8, 10, 9, OWN);
    const std::vector<Stone> split = {{2, 3, OWN}, {3, 3, OWN}, {5, 3, OWN}};
    // In these cases two three-cells still mean no double three, and three or four mean one. An
    // open three contributes its two ends and a split three its single gap, so two split threes
    // stay at two. Where the ends meet, (11, 9) belongs to the row and to the column alike; with
    // two patterns it does not count, leaving (7, 9) and (11, 13).
    const Case cases[] = {
        {"one open three", open, {{7, 9}, {11, 9}}, false},
        {"crossing open threes",
         open + std::vector<Stone>{{9, 8, OWN}, {9, 10, OWN}},
         {{9, 7}, {7, 9}, {11, 9}, {9, 11}},
         true},
        {"two separate open threes",
         open + Row(2, 4, 3, OWN),
         {{1, 3}, {5, 3}, {7, 9}, {11, 9}},
         true},
        {"open three and split three", open + split, {{4, 3}, {7, 9}, {11, 9}}, true},
        {"two split threes",
         std::vector<Stone>{{8, 9, OWN}, {9, 9, OWN}, {11, 9, OWN}} + split,
         {{10, 9}, {4, 3}},
         false},
        {"ends meeting in one cell",
         open + std::vector<Stone>{{11, 10, OWN}, {11, 11, OWN}, {11, 12, OWN}},
         {{7, 9}, {11, 13}},
         false},
        {"other colour one further out",
         open + std::vector<Stone>{{6, 9, OTHER}},
         {{7, 9}, {11, 9}},
         false},
        {"other colour right at the end", open + std::vector<Stone>{{7, 9, OTHER}}, {}, false},
        {"open four", Row(8, 11, 9, OWN), {}, false},
        {"threes of the other colour",
         Row(8, 10, 9, OTHER) + std::vector<Stone>{{9, 8, OTHER}, {9, 10, OTHER}},
         {},
         false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        ClearBoard();
        Place(tc.stones);
        const Board before = Snapshot();
        CAiPlayer1 player(0, 0, CELL_WHITE);
        // IsThreeCell is called directly here, so the mode is switched on by hand; HasDoubleThree,
        // tested below on a new player, must leave it on just when it finds a double three.
        player.m_bDoubleThreeMode = 1;
        std::set<Cell> found;
        for (int c = 0; c < BOARD_SIZE; ++c) {
            for (int r = 0; r < BOARD_SIZE; ++r) {
                if (GetCell(c, r) == CELL_EMPTY && player.IsThreeCell(c, r, OWN)) {
                    found.insert({c, r});
                }
            }
        }
        EXPECT_EQ(found, tc.threeCells);

        CAiPlayer1 tester(0, 0, CELL_WHITE);
        EXPECT_EQ(tester.HasDoubleThree(OWN), tc.bDoubleThree ? 1 : 0);
        EXPECT_EQ(tester.m_bDoubleThreeMode, tc.bDoubleThree ? 1 : 0);
        EXPECT_EQ(Snapshot(), before);
    }
}

// --------------------------------------------------------------- self-play

std::vector<Cell> PlaySome(int nMoves) {
    // The board is reset and black's first stone put down here, so repeated calls start alike.
    // That opening stone is not part of the returned moves. A five does not end the game; play
    // goes on until the move count is reached or the board is full.
    ClearBoard();
    SetCell(9, 9, CELL_BLACK);
    Cell last = {9, 9};
    std::vector<Cell> moves;
    for (int i = 0; i < nMoves && BoardHasEmptyCell(); ++i) {
        const bool bWhite = i % 2 == 0;
        const Board before = Snapshot();
        Cell move;
        if (bWhite) {
            CAiPlayer1 player(last.first, last.second, CELL_WHITE);
            player.ChooseMove();
            move = MoveOf(player);
        } else {
            CAiPlayer2 player(last.first, last.second, CELL_BLACK);
            player.ChooseMove();
            move = MoveOf(player);
        }
        EXPECT_EQ(Snapshot(), before) << "move " << i;
        EXPECT_EQ(GetCell(move.first, move.second), CELL_EMPTY) << "move " << i;
        // Stops after a failed expectation instead of overwriting a stone or writing off the
        // board. The list then comes out shorter, which the caller's size check also reports.
        if (GetCell(move.first, move.second) != CELL_EMPTY) {
            break;
        }
        SetCell(move.first, move.second, bWhite ? CELL_WHITE : CELL_BLACK);
        moves.push_back(move);
        // The next player is built around the stone just played, as the starting point of its
        // walk.
        last = move;
    }
    return moves;
}

TEST_F(AiTest, SelfPlayAnswersEmptyCellsAndIsDeterministic) {
    const std::vector<Cell> first = PlaySome(60);
    EXPECT_EQ(first.size(), 60u);
    // The second run is compared move by move with the first, so a player that depended on chance
    // or on state left over from the first game would show up here.
    EXPECT_EQ(PlaySome(60), first);
}

}  // namespace

// The fast players in ai/ against the straight reference players: the same
// answers and the same side effects on seeded random positions, and the same
// whole A.I War from every opening cell.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "ai/LineTables.h"
#include "ai/ThreeCells.h"
#include "ai/reference/RefAiPlayer.h"
#include "ai/reference/RefPatterns.h"
#include "game/Game.h"
#include "rules/Board.h"
#include "support/RecordingHooks.h"
#include "tools/bench/RefAiWar.h"

namespace {

using Board = std::array<unsigned char, BOARD_CELLS>;

Board Snapshot() {
    Board board;
    std::memcpy(board.data(), g_board, BOARD_CELLS);
    return board;
}

void Restore(const Board& board) {
    std::memcpy(g_board, board.data(), BOARD_CELLS);
}

// Row by row, column left to right: X black, O white, . empty, # any other
// code.
std::string BoardText(const Board& board) {
    std::ostringstream out;
    out << "   ";
    for (int c = 0; c < BOARD_SIZE; ++c) {
        out << c % 10;
    }
    out << '\n';
    for (int r = 0; r < BOARD_SIZE; ++r) {
        out << (r < 10 ? " " : "") << r << ' ';
        for (int c = 0; c < BOARD_SIZE; ++c) {
            const int cell = board[CellIndex(c, r)];
            out << (cell == CELL_BLACK   ? 'X'
                    : cell == CELL_WHITE ? 'O'
                    : cell == CELL_EMPTY ? '.'
                                         : '#');
        }
        out << '\n';
    }
    return out.str();
}

// What a test needs to rebuild a position that went wrong.
struct Position {
    Board board;
    int nCol;
    int nRow;
    int nColour;
    uint32_t nSeed;
    const char* kind;
};

std::string Describe(const Position& p) {
    std::ostringstream out;
    out << "kind " << p.kind << ", seed " << p.nSeed << ", cell " << p.nCol << "," << p.nRow
        << ", colour "
        << (p.nColour == CELL_BLACK   ? "black (X)"
            : p.nColour == CELL_WHITE ? "white (O)"
                                      : std::to_string(p.nColour))
        << "\n"
        << BoardText(p.board);
    return out.str();
}

// A small generator with a fixed algorithm, so that a seed names the same
// position on every standard library.
class CDice {
public:
    explicit CDice(uint32_t nSeed) : m_engine(nSeed) {}
    int Below(int n) { return static_cast<int>(m_engine() % static_cast<uint32_t>(n)); }
    bool Chance(int nPercent) { return Below(100) < nPercent; }

private:
    std::mt19937 m_engine;
};

constexpr int kDirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

void Put(Board& board, int c, int r, int colour) {
    if (c >= 0 && c < BOARD_SIZE && r >= 0 && r < BOARD_SIZE) {
        board[CellIndex(c, r)] = static_cast<unsigned char>(colour);
    }
}

// A short line of one colour with at most one hole: twos, threes and fours,
// open or closed, often running into the edge.
void PlantLine(CDice& dice, Board& board, int colour) {
    const bool bEdge = dice.Chance(30);
    int c = bEdge ? (dice.Chance(50) ? dice.Below(3) : BOARD_SIZE - 1 - dice.Below(3))
                  : dice.Below(BOARD_SIZE);
    int r = dice.Below(BOARD_SIZE);
    if (bEdge && dice.Chance(50)) {
        std::swap(c, r);
    }
    const int* d = kDirs[dice.Below(4)];
    const int sign = dice.Chance(50) ? 1 : -1;
    const int n = 2 + dice.Below(3);
    const int hole = dice.Chance(40) ? 1 + dice.Below(n) : -1;
    for (int i = 0, k = 0; k < n; ++i) {
        if (i == hole) {
            continue;
        }
        Put(board, c + sign * i * d[0], r + sign * i * d[1], colour);
        ++k;
    }
}

// Twos of one colour on two lines through one empty cell, so that a stone
// there makes two threes: the bait for a refused first answer.
void PlantDoubleThreeBait(CDice& dice, Board& board, int colour) {
    const int c = 3 + dice.Below(13);
    const int r = 3 + dice.Below(13);
    const int first = dice.Below(4);
    const int second = (first + 1 + dice.Below(3)) % 4;
    for (const int line : {first, second}) {
        const int* d = kDirs[line];
        const int sign = dice.Chance(50) ? 1 : -1;
        const bool bSplit = dice.Chance(30);
        for (const int step : {bSplit ? -1 : 1, 2}) {
            Put(board, c + sign * step * d[0], r + sign * step * d[1], colour);
        }
    }
    Put(board, c, r, CELL_EMPTY);
}

enum class Kind { Sparse, Middle, Crowded, Lines, Bait };
const char* const kKindNames[] = {"sparse", "middle", "crowded", "lines", "bait"};

Position MakePosition(Kind kind, uint32_t nSeed) {
    CDice dice(nSeed * 2654435761u + static_cast<uint32_t>(kind));
    Position p{};
    p.board.fill(CELL_EMPTY);
    p.nSeed = nSeed;
    p.kind = kKindNames[static_cast<int>(kind)];
    p.nColour = dice.Chance(50) ? CELL_BLACK : CELL_WHITE;
    int nRandom = 0;
    switch (kind) {
        case Kind::Sparse:
            nRandom = 1 + dice.Below(10);
            break;
        case Kind::Middle:
            nRandom = 15 + dice.Below(50);
            break;
        case Kind::Crowded:
            nRandom = 150 + dice.Below(200);
            break;
        case Kind::Lines:
            nRandom = dice.Below(40);
            break;
        case Kind::Bait:
            nRandom = dice.Below(25);
            break;
    }
    for (int i = 0; i < nRandom; ++i) {
        p.board[static_cast<size_t>(dice.Below(BOARD_CELLS))] =
            static_cast<unsigned char>(1 + dice.Below(2));
    }
    if (kind == Kind::Lines || kind == Kind::Middle) {
        for (int i = dice.Below(kind == Kind::Lines ? 8 : 3); i >= 0; --i) {
            PlantLine(dice, p.board, 1 + dice.Below(2));
        }
    }
    if (kind == Kind::Bait) {
        PlantDoubleThreeBait(dice, p.board, p.nColour);
        if (dice.Chance(50)) {
            PlantDoubleThreeBait(dice, p.board, dice.Chance(50) ? p.nColour : 3 - p.nColour);
        }
        if (dice.Chance(40)) {
            PlantLine(dice, p.board, 1 + dice.Below(2));
        }
    }
    // The construction cell: as a rule a stone (the last one placed), else
    // an empty cell, and now and then a cell beside the board.
    const int pick = dice.Below(10);
    if (pick < 7) {
        std::vector<int> stones;
        for (int i = 0; i < BOARD_CELLS; ++i) {
            if (p.board[static_cast<size_t>(i)] != CELL_EMPTY) {
                stones.push_back(i);
            }
        }
        const int cell =
            stones.empty()
                ? 0
                : stones[static_cast<size_t>(dice.Below(static_cast<int>(stones.size())))];
        p.nCol = cell / BOARD_SIZE;
        p.nRow = cell % BOARD_SIZE;
    } else if (pick < 9) {
        p.nCol = dice.Below(BOARD_SIZE);
        p.nRow = dice.Below(BOARD_SIZE);
    } else {
        p.nCol = dice.Below(BOARD_SIZE + 4) - 2;
        p.nRow = dice.Below(BOARD_SIZE + 4) - 2;
    }
    return p;
}

// Everything a player object shows after an operation: the answer, the flags
// and the list entries in use (entries beyond the count are never read).
template <class Player>
std::string StateOf(const Player& player) {
    std::ostringstream out;
    out << "move " << player.m_nMoveCol << "," << player.m_nMoveRow << " count "
        << player.m_nCandidates << " threat " << player.m_bDoubleThreat << " priority "
        << player.m_nPriority << " list";
    for (int i = 0; i < player.m_nCandidates; ++i) {
        const auto& e = player.m_candidates[i];
        out << ' ' << e.nValue << '@' << e.nCol << ',' << e.nRow;
    }
    return out.str();
}

template <class Player>
std::string StateOf1(const Player& player) {
    return StateOf(player) + " three mode " + std::to_string(player.m_bDoubleThreeMode);
}

// Does the reference's first answer make a double three, so that ChooseMove
// thinks twice?
template <class RefPlayer>
bool ThinksTwice(const Position& p) {
    Restore(p.board);
    RefPlayer player(p.nCol, p.nRow, p.nColour);
    player.Think();
    if (GetCell(player.m_nMoveCol, player.m_nMoveRow) != CELL_EMPTY) {
        return false;
    }
    SetCell(player.m_nMoveCol, player.m_nMoveRow, p.nColour);
    const bool bTwice = player.WouldMakeDoubleThree(p.nColour) != 0;
    Restore(p.board);
    return bTwice;
}

// Think alone, then ChooseMove on fresh objects: same state, board restored.
template <class Fast, class Ref, class StateFn>
void CompareChooseMove(const Position& p, StateFn state) {
    Restore(p.board);
    Ref refThink(p.nCol, p.nRow, p.nColour);
    refThink.Think();
    const std::string wantThink = state(refThink);
    ASSERT_EQ(Snapshot(), p.board) << Describe(p);
    Fast fastThink(p.nCol, p.nRow, p.nColour);
    fastThink.Think();
    ASSERT_EQ(state(fastThink), wantThink) << "Think\n" << Describe(p);
    ASSERT_EQ(Snapshot(), p.board) << "Think\n" << Describe(p);

    Ref ref(p.nCol, p.nRow, p.nColour);
    ref.ChooseMove();
    const std::string want = state(ref);
    Restore(p.board);
    Fast fast(p.nCol, p.nRow, p.nColour);
    fast.ChooseMove();
    ASSERT_EQ(state(fast), want) << "ChooseMove\n" << Describe(p);
    ASSERT_EQ(Snapshot(), p.board) << "ChooseMove left the board changed\n" << Describe(p);
}

class AiDiffTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override { ClearBoard(); }
    void TearDown() override { ClearBoard(); }
    CRecordingHooks hooks;
};

constexpr uint32_t kPositionsPerKind = 400;

TEST_P(AiDiffTest, ChooseMoveOfAi2MatchesTheReference) {
    int nTwice = 0;
    for (uint32_t seed = 0; seed < kPositionsPerKind; ++seed) {
        const Position p = MakePosition(GetParam(), seed);
        nTwice += ThinksTwice<CRefAiPlayer2>(p);
        CompareChooseMove<CAiPlayer2, CRefAiPlayer2>(
            p, [](const auto& player) { return StateOf(player); });
        if (HasFatalFailure()) {
            return;
        }
    }
    RecordProperty("refused_first_answers", nTwice);
    if (GetParam() == Kind::Bait) {
        EXPECT_GE(nTwice, 20) << "too few refused first answers to test the second Think";
    }
    EXPECT_TRUE(hooks.messages.empty());
}

TEST_P(AiDiffTest, ChooseMoveOfAi1MatchesTheReference) {
    int nTwice = 0;
    for (uint32_t seed = 0; seed < kPositionsPerKind; ++seed) {
        const Position p = MakePosition(GetParam(), seed);
        nTwice += ThinksTwice<CRefAiPlayer1>(p);
        CompareChooseMove<CAiPlayer1, CRefAiPlayer1>(
            p, [](const auto& player) { return StateOf1(player); });
        if (HasFatalFailure()) {
            return;
        }
    }
    RecordProperty("refused_first_answers", nTwice);
    if (GetParam() == Kind::Bait) {
        EXPECT_GE(nTwice, 20) << "too few refused first answers to test the second Think";
    }
}

TEST_P(AiDiffTest, DoubleThreeTestMatchesTheReference) {
    for (uint32_t seed = 0; seed < kPositionsPerKind; ++seed) {
        const Position p = MakePosition(GetParam(), seed);
        for (const int colour : {CELL_BLACK, CELL_WHITE}) {
            Restore(p.board);
            CRefAiPlayer1 ref(p.nCol, p.nRow, CELL_WHITE);
            const int want = ref.HasDoubleThree(colour);
            CAiPlayer1 fast(p.nCol, p.nRow, CELL_WHITE);
            ASSERT_EQ(fast.HasDoubleThree(colour), want) << "colour " << colour << "\n"
                                                         << Describe(p);
            ASSERT_EQ(fast.m_bDoubleThreeMode, ref.m_bDoubleThreeMode) << Describe(p);
            ASSERT_EQ(Snapshot(), p.board) << Describe(p);
        }
    }
}

// The look-ahead and the scoring on their own, for cells that Think would
// not pick: empty cells, stones and the edge.
TEST_P(AiDiffTest, LookAheadAndScoringMatchTheReference) {
    for (uint32_t seed = 0; seed < kPositionsPerKind / 4; ++seed) {
        const Position p = MakePosition(GetParam(), seed);
        CDice dice(seed);
        for (int i = 0; i < 6; ++i) {
            const int c = i == 0 ? 0 : i == 1 ? 18 : dice.Below(BOARD_SIZE);
            const int r = dice.Below(BOARD_SIZE);
            const int colour = 1 + dice.Below(2);
            Restore(p.board);
            CRefAiPlayer2 ref(p.nCol, p.nRow, p.nColour);
            CAiPlayer2 fast(p.nCol, p.nRow, p.nColour);
            ref.m_nCandidates = fast.m_nCandidates = dice.Below(4);
            const int want = ref.BestPriorityAfter(c, r, colour);
            ASSERT_EQ(fast.BestPriorityAfter(c, r, colour), want)
                << "BestPriorityAfter(" << c << "," << r << "," << colour << ")\n"
                << Describe(p);
            ASSERT_EQ(StateOf(fast), StateOf(ref)) << Describe(p);
            // Entries of the scan stay in the list beyond the restored count.
            for (int k = 0; k < kMaxCandidates; ++k) {
                ASSERT_EQ(fast.m_candidates[k].nValue, ref.m_candidates[k].nValue) << k;
                ASSERT_EQ(fast.m_candidates[k].nCol, ref.m_candidates[k].nCol) << k;
                ASSERT_EQ(fast.m_candidates[k].nRow, ref.m_candidates[k].nRow) << k;
            }
            ASSERT_EQ(Snapshot(), p.board) << Describe(p);
        }
        for (const int colour : {CELL_BLACK, CELL_WHITE}) {
            Restore(p.board);
            CRefAiPlayer1 ref(p.nCol, p.nRow, p.nColour);
            CAiPlayer1 fast(p.nCol, p.nRow, p.nColour);
            const Candidate want = ref.BestCellFor(colour);
            const Candidate got = fast.BestCellFor(colour);
            ASSERT_EQ(std::to_string(got.nValue) + "@" + std::to_string(got.nCol) + "," +
                          std::to_string(got.nRow),
                      std::to_string(want.nValue) + "@" + std::to_string(want.nCol) + "," +
                          std::to_string(want.nRow))
                << "BestCellFor(" << colour << ")\n"
                << Describe(p);
            ASSERT_EQ(StateOf1(fast), StateOf1(ref)) << Describe(p);
        }
    }
}

// A second Think meets the list that the first one left: here any list of
// cells and priorities, up to a full one, so that the merge and the message
// of a full list are compared as well.
TEST_P(AiDiffTest, ThinkOnACarriedListMatchesTheReference) {
    int nFull = 0;
    for (uint32_t seed = 0; seed < kPositionsPerKind / 4; ++seed) {
        const Position p = MakePosition(GetParam(), seed);
        CDice dice(seed + 7777);
        const int count = dice.Chance(20) ? kMaxCandidates - dice.Below(8) : dice.Below(80);
        Restore(p.board);
        CRefAiPlayer2 ref(p.nCol, p.nRow, p.nColour);
        CAiPlayer2 fast(p.nCol, p.nRow, p.nColour);
        for (int k = 0; k < kMaxCandidates; ++k) {
            const int cell = dice.Below(BOARD_CELLS);
            const int value = dice.Below(25);
            ref.m_candidates[k] = {value, cell / BOARD_SIZE, cell % BOARD_SIZE};
            fast.m_candidates[k] = {value, cell / BOARD_SIZE, cell % BOARD_SIZE};
        }
        ref.m_nCandidates = fast.m_nCandidates = count;
        ref.m_bDoubleThreat = fast.m_bDoubleThreat = dice.Below(2);

        hooks.messages.clear();
        ref.Think();
        const std::vector<std::string> wantMessages = hooks.messages;
        hooks.messages.clear();
        fast.Think();
        ASSERT_EQ(hooks.messages, wantMessages) << Describe(p);
        nFull += !wantMessages.empty();
        ASSERT_EQ(StateOf(fast), StateOf(ref)) << "carried " << count << "\n" << Describe(p);
        ASSERT_EQ(Snapshot(), p.board) << Describe(p);
    }
    RecordProperty("full_lists", nFull);
    EXPECT_GT(nFull, 0) << "no carried list overflowed";
}

INSTANTIATE_TEST_SUITE_P(Positions, AiDiffTest,
                         ::testing::Values(Kind::Sparse, Kind::Middle, Kind::Crowded, Kind::Lines,
                                           Kind::Bait),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(kKindNames[static_cast<int>(info.param)]);
                         });

// ------------------------------------------------------------ odd inputs
//
// Inputs that play never produces, which the fast players hand to the
// straight operations: colours other than white and black, board codes
// other than the three cell codes, and carried lists that do not sort by
// number or whose count lies outside the list.

// The whole object, whatever its count: every entry of the list.
template <class Player>
std::string FullStateOf(const Player& player) {
    std::ostringstream out;
    out << "move " << player.m_nMoveCol << "," << player.m_nMoveRow << " count "
        << player.m_nCandidates << " threat " << player.m_bDoubleThreat << " priority "
        << player.m_nPriority;
    if constexpr (requires { player.m_bDoubleThreeMode; }) {
        out << " three mode " << player.m_bDoubleThreeMode;
    }
    out << " list";
    for (const Candidate& e : player.m_candidates) {
        out << ' ' << e.nValue << '@' << e.nCol << ',' << e.nRow;
    }
    return out.str();
}

std::string CandidateText(const Candidate& c) {
    return std::to_string(c.nValue) + "@" + std::to_string(c.nCol) + "," + std::to_string(c.nRow);
}

class AiOddInputTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBoard(); }
    void TearDown() override { ClearBoard(); }

    // A reference and a fast player of the position, with nColour to move,
    // each set up by prepare and then given op: the same answer, the same
    // object afterwards, the same messages and the board as before.
    template <class Ref, class Fast, class Prepare, class Op>
    void ExpectAlike(const Position& p, int nColour, Prepare prepare, Op op,
                     const std::string& what) {
        Restore(p.board);
        Ref ref(p.nCol, p.nRow, nColour);
        prepare(ref);
        hooks.messages.clear();
        const std::string want = op(ref) + "\n" + FullStateOf(ref);
        const std::vector<std::string> wantMessages = hooks.messages;
        ASSERT_EQ(Snapshot(), p.board) << what << "\n" << Describe(p);

        Fast fast(p.nCol, p.nRow, nColour);
        prepare(fast);
        hooks.messages.clear();
        const std::string got = op(fast) + "\n" + FullStateOf(fast);
        ASSERT_EQ(got, want) << what << ", colour " << nColour << "\n" << Describe(p);
        ASSERT_EQ(hooks.messages, wantMessages) << what << "\n" << Describe(p);
        ASSERT_EQ(Snapshot(), p.board) << what << "\n" << Describe(p);
    }

    // Every operation of both players for a player colour and a colour
    // asked about, from a list that prepare carries in.
    template <class Prepare>
    void ExpectAllAlike(const Position& p, int nColour, int nAsked, Prepare prepare,
                        const std::string& what, bool bChooses = true) {
        const auto none = [](auto&) {};
        ExpectAlike<CRefAiPlayer2, CAiPlayer2>(
            p, nColour, prepare,
            [](auto& player) {
                player.Think();
                return std::string("Think");
            },
            what);
        if (bChooses) {
            ExpectAlike<CRefAiPlayer2, CAiPlayer2>(
                p, nColour, prepare,
                [](auto& player) {
                    player.ChooseMove();
                    return std::string("ChooseMove");
                },
                what);
        }
        ExpectAlike<CRefAiPlayer1, CAiPlayer1>(
            p, nColour, none,
            [](auto& player) {
                player.ChooseMove();
                return std::string("ChooseMove");
            },
            what);
        for (const int nCell : {CellIndex(p.nCol, p.nRow), 0, BOARD_CELLS - 1, BOARD_CELLS / 2}) {
            const int c = nCell / BOARD_SIZE;
            const int r = nCell % BOARD_SIZE;
            ExpectAlike<CRefAiPlayer2, CAiPlayer2>(
                p, nColour, prepare,
                [&](auto& player) {
                    return std::to_string(player.BestPriorityAfter(c, r, nAsked));
                },
                what + ", BestPriorityAfter(" + std::to_string(c) + "," + std::to_string(r) + "," +
                    std::to_string(nAsked) + ")");
        }
        ExpectAlike<CRefAiPlayer1, CAiPlayer1>(
            p, nColour, prepare,
            [&](auto& player) { return CandidateText(player.BestCellFor(nAsked)); },
            what + ", BestCellFor(" + std::to_string(nAsked) + ")");
        ExpectAlike<CRefAiPlayer1, CAiPlayer1>(
            p, CELL_WHITE, none,
            [&](auto& player) { return std::to_string(player.HasDoubleThree(nAsked)); },
            what + ", HasDoubleThree(" + std::to_string(nAsked) + ")");
    }

    CRecordingHooks hooks;
};

constexpr uint32_t kOddPositions = 40;
constexpr Kind kOddKinds[] = {Kind::Sparse, Kind::Middle, Kind::Lines, Kind::Bait};

Position OddPosition(uint32_t nSeed) {
    return MakePosition(kOddKinds[nSeed % std::size(kOddKinds)], nSeed);
}

// CELL_OFFBOARD is what GetCell answers beside the board, so as a colour it
// makes runs that leave the board.
constexpr int kOddColours[] = {CELL_EMPTY, CELL_OFFBOARD, 7, -1, 255};

TEST_F(AiOddInputTest, ColoursOtherThanWhiteAndBlackMatchTheReference) {
    const auto none = [](auto&) {};
    for (uint32_t seed = 0; seed < kOddPositions; ++seed) {
        const Position p = OddPosition(seed);
        for (const int colour : kOddColours) {
            const std::string what = "colour " + std::to_string(colour);
            // As the player's own colour, and as the colour asked about.
            ExpectAllAlike(p, colour, p.nColour, none, what + " to move");
            ExpectAllAlike(p, p.nColour, colour, none, what + " asked");
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Codes that only a damaged board holds, now and then the players' own odd
// colour as well.
TEST_F(AiOddInputTest, BoardCodesOutsideTheCellCodesMatchTheReference) {
    const auto none = [](auto&) {};
    constexpr int kCodes[] = {CELL_OFFBOARD, 4, 7, 200, 255};
    for (uint32_t seed = 0; seed < kOddPositions; ++seed) {
        Position p = OddPosition(seed);
        CDice dice(seed + 4242);
        for (int i = 1 + dice.Below(6); i > 0; --i) {
            // Next to a stone as a rule, where the scans meet it.
            int cell = dice.Below(BOARD_CELLS);
            for (int k = 0; k < BOARD_CELLS && p.board[static_cast<size_t>(cell)] == CELL_EMPTY;
                 ++k) {
                cell = (cell + 1) % BOARD_CELLS;
            }
            cell = std::min(cell + (dice.Chance(50) ? 1 : 0), BOARD_CELLS - 1);
            p.board[static_cast<size_t>(cell)] =
                static_cast<unsigned char>(kCodes[dice.Below(std::size(kCodes))]);
        }
        const int colour = dice.Chance(20) ? 7 : p.nColour;
        ExpectAllAlike(p, colour, OppositeColour(colour), none,
                       "odd codes, colour " + std::to_string(colour));
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The carried lists that the fast Think does not sort by number: values
// below 0 or beyond eight digits, cells beside the board, and a count below
// 0, which only Think on a position without gaps survives (a gap would be
// written before the list, and the trial stone of ChooseMove may make one).
// The look-ahead and the scoring start their own lists, so they also take a
// count beyond the list.
struct OddList {
    const char* name;
    int nCount;      // -1: the count of the entries below
    int32_t nValue;  // of every entry; kCellValue: a priority by the cell
    int nColOffset;  // added to the column of every entry
    bool bThinks;    // Think takes this list too
};

constexpr int32_t kCellValue = -12345;

const OddList kOddLists[] = {
    {"values below 0", -1, -3, 0, true},
    {"values beyond eight digits", -1, 123456789, 0, true},
    {"cells beside the board", -1, kCellValue, BOARD_SIZE, true},
    {"cells before the board", -1, kCellValue, -BOARD_SIZE - 1, true},
    {"count below 0", -7, kCellValue, 0, true},
    {"count one beyond the list", kMaxCandidates + 1, kCellValue, 0, false},
    {"count far beyond the list", 1 << 20, kCellValue, 0, false},
};

// A board on which no line pattern finds a gap: empty, or full without a
// line of three.
Position GaplessPosition(uint32_t nSeed) {
    Position p = OddPosition(nSeed);
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            p.board[CellIndex(c, r)] =
                static_cast<unsigned char>(nSeed % 2 == 0 ? CELL_EMPTY : 1 + (c / 2 + r) % 2);
        }
    }
    return p;
}

TEST_F(AiOddInputTest, CarriedListsThatDoNotSortByNumberMatchTheReference) {
    for (const OddList& list : kOddLists) {
        for (uint32_t seed = 0; seed < kOddPositions; ++seed) {
            const Position p = list.nCount < 0 ? GaplessPosition(seed) : OddPosition(seed);
            if (list.nCount < 0) {
                Restore(p.board);
                CRefAiPlayer2 scan(p.nCol, p.nRow, p.nColour);
                for (int t = 0; t < kRefLinePatternTypeCount; ++t) {
                    scan.ScanPattern(t);
                }
                ASSERT_EQ(scan.m_nCandidates, 0) << Describe(p);
            }
            CDice dice(seed + 99);
            const int nEntries = 1 + dice.Below(60);
            Candidate entries[kMaxCandidates];
            for (Candidate& e : entries) {
                const int cell = dice.Below(BOARD_CELLS);
                e = {list.nValue == kCellValue ? dice.Below(25) : list.nValue,
                     cell / BOARD_SIZE + list.nColOffset, cell % BOARD_SIZE};
            }
            const auto carry = [&](auto& player) {
                std::copy(std::begin(entries), std::end(entries), player.m_candidates);
                player.m_nCandidates = list.nCount == -1 ? nEntries : list.nCount;
            };
            const std::string what = std::string("carried list: ") + list.name;
            if (list.bThinks) {
                ExpectAllAlike(p, p.nColour, OppositeColour(p.nColour), carry, what,
                               list.nCount >= 0);
            } else {
                const int c = dice.Below(BOARD_SIZE);
                const int r = dice.Below(BOARD_SIZE);
                ExpectAlike<CRefAiPlayer2, CAiPlayer2>(
                    p, p.nColour, carry,
                    [&](auto& player) {
                        return std::to_string(player.BestPriorityAfter(c, r, p.nColour));
                    },
                    what + ", BestPriorityAfter");
                ExpectAlike<CRefAiPlayer1, CAiPlayer1>(
                    p, p.nColour, carry,
                    [&](auto& player) { return CandidateText(player.BestCellFor(p.nColour)); },
                    what + ", BestCellFor");
            }
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// The position of a game transcript before its line n: stones as the lines
// place them, two taken back after each refusal; with the current cell and
// the side to move.
std::string PositionBefore(const std::vector<std::string>& lines, size_t n) {
    Board board;
    board.fill(CELL_EMPTY);
    std::vector<int> history;
    int cell = CellIndex(9, 9);
    int colour = CELL_BLACK;
    for (size_t i = 0; i < n && i < lines.size(); ++i) {
        int c = 0;
        int r = 0;
        char word[16] = {};
        if (std::sscanf(lines[i].c_str(), "%15s %d,%d", word, &c, &r) == 3) {
            const std::string w = word;
            if (w == "opening") {
                board[CellIndex(c, r)] = CELL_BLACK;
                continue;
            }
            colour = w == "black" ? CELL_BLACK : CELL_WHITE;
            cell = CellIndex(c, r);
            board[static_cast<size_t>(cell)] = static_cast<unsigned char>(colour);
            history.push_back(cell);
            colour = OppositeColour(colour);
        } else if (lines[i] == MessageText(GameMessage::DoubleThree)) {
            for (int k = 0; k < 2 && !history.empty(); ++k) {
                board[static_cast<size_t>(history.back())] = CELL_EMPTY;
                history.pop_back();
            }
        }
    }
    std::ostringstream out;
    out << "current cell " << cell / BOARD_SIZE << "," << cell % BOARD_SIZE << ", to move "
        << (colour == CELL_BLACK ? "black (X, A.I 2)" : "white (O, A.I 1)") << "\n"
        << BoardText(board);
    return out.str();
}

// Every nine-cell window: the fast players' tables hold what the reference
// matcher gives in both modes.
TEST(AiTablesTest, WindowTablesMatchTheReferenceMatcher) {
    const LineTables& tables = GetLineTables();
    CRefAiPlayer1 ref(0, 0, CELL_WHITE);
    for (int code = 0; code < kWindowCodes; ++code) {
        int32_t window[9];
        for (int i = 0, rest = code; i < 8; ++i, rest /= 3) {
            window[i < 4 ? i : i + 1] = rest % 3;
        }
        window[4] = CELL_EMPTY;
        ref.m_bDoubleThreeMode = 0;
        ASSERT_EQ(tables.windowScore[code], ref.MatchWindow(window)) << "code " << code;
        ref.m_bDoubleThreeMode = 1;
        ASSERT_EQ(tables.windowThree[code], ref.MatchWindow(window)) << "code " << code;
    }
}

// The three cells of both colours as the reference counts them.
int RefThreeCells(int colour) {
    CRefAiPlayer1 ref(0, 0, CELL_WHITE);
    ref.m_bDoubleThreeMode = 1;
    int n = 0;
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            n += GetCell(c, r) == CELL_EMPTY && ref.IsThreeCell(c, r, colour);
        }
    }
    return n;
}

// The count that follows the board from one question to the next, through
// stones put on, taken off and turned, one or several between two questions
// (more than it follows cell by cell, too), at the edge and inside, and
// odd codes: the reference's count after every step.
TEST(AiThreeCellsTest, FollowedCountMatchesTheReferenceCount) {
    CThreeCells count;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        CDice dice(seed);
        ClearBoard();
        for (int step = 0; step < 150; ++step) {
            const int nChanges = dice.Chance(80) ? 1 : 2 + dice.Below(12);
            for (int i = 0; i < nChanges; ++i) {
                // Inside a small square, so that lines form; the edge often.
                const bool bEdge = dice.Chance(25);
                const int c = bEdge ? (dice.Chance(50) ? 0 : BOARD_SIZE - 1) : 5 + dice.Below(9);
                int r = 5 + dice.Below(9);
                if (bEdge && dice.Chance(50)) {
                    r = dice.Below(BOARD_SIZE);
                }
                const int code = dice.Chance(3)    ? 7
                                 : dice.Chance(30) ? CELL_EMPTY
                                                   : (dice.Chance(50) ? CELL_WHITE : CELL_BLACK);
                SetCell(c, r, code);
            }
            for (const int colour : {CELL_WHITE, CELL_BLACK}) {
                ASSERT_EQ(count.Count(colour), RefThreeCells(colour))
                    << "seed " << seed << ", step " << step << ", colour " << colour << "\n"
                    << BoardText(Snapshot());
            }
        }
    }
    ClearBoard();
}

// Every A.I War, stone by stone, refusal by refusal, to its result: one test
// per opening column so that the columns run in parallel.
class AiWarDiffTest : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { ClearBoard(); }
    CRecordingHooks hooks;
};

TEST_P(AiWarDiffTest, WholeGameMatchesTheReference) {
    const int col = GetParam();
    for (int row = 0; row < BOARD_SIZE; ++row) {
        const std::vector<std::string> want = RefAiWar(col, row);
        const std::vector<std::string> got = FastAiWar(col, row);
        if (got != want) {
            size_t i = 0;
            while (i < got.size() && i < want.size() && got[i] == want[i]) {
                ++i;
            }
            ADD_FAILURE() << "A.I War from " << col << "," << row << " parts at line " << i
                          << ": fast '" << (i < got.size() ? got[i] : "(end)") << "', reference '"
                          << (i < want.size() ? want[i] : "(end)") << "'\n"
                          << PositionBefore(want, i);
        }
        ASSERT_GE(want.size(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Openings, AiWarDiffTest, ::testing::Range(0, BOARD_SIZE),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Column" + std::to_string(info.param);
                         });

}  // namespace

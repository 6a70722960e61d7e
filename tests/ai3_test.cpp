#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ai/Ai3Engine.h"
#include "ai/Ai3Position.h"
#include "ai/AiPlayer.h"
#include "game/Game.h"
#include "rules/Board.h"
#include "rules/Rules.h"
#include "tools/ai3-bench/FourLadder.h"

namespace {

// Random positions crowded into a square around the centre, where lines
// cross often, with no five on the board.
std::vector<unsigned char> RandomBoard(std::mt19937& rng) {
    std::vector<unsigned char> board(BOARD_CELLS, CELL_EMPTY);
    std::uniform_int_distribution<int> sizeOf(5, BOARD_SIZE);
    const int size = sizeOf(rng);
    std::uniform_int_distribution<int> originOf(0, BOARD_SIZE - size);
    const int x0 = originOf(rng);
    const int y0 = originOf(rng);
    std::uniform_int_distribution<int> densityOf(10, 60);
    const int density = densityOf(rng);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int x = x0; x < x0 + size; ++x) {
        for (int y = y0; y < y0 + size; ++y) {
            if (percent(rng) < density) {
                board[CellIndex(x, y)] = percent(rng) < 50 ? CELL_BLACK : CELL_WHITE;
            }
        }
    }
    return board;
}

void CopyToGame(const std::vector<unsigned char>& board) {
    std::copy(board.begin(), board.end(), g_board);
}

// The game's own count of three cells: the cells its judge tests.
int GameThreeCells(int colour) {
    CAiPlayer1 judge(9, 9, CELL_WHITE);
    judge.m_bDoubleThreeMode = 1;
    int n = 0;
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            n += GetCell(x, y) == CELL_EMPTY && judge.IsThreeCell(x, y, colour);
        }
    }
    return n;
}

struct Judgement {
    bool five;
    bool refused;
};

// What PlaceStone would make of the stone, asked of the game itself.
Judgement GameJudges(int cell, int colour) {
    g_board[cell] = static_cast<unsigned char>(colour);
    Judgement j{CGame::HasFive(colour) != 0, false};
    if (!j.five) {
        CAiPlayer1 judge(cell / BOARD_SIZE, cell % BOARD_SIZE, CELL_WHITE);
        j.refused = judge.HasDoubleThree(colour) != 0;
    }
    g_board[cell] = CELL_EMPTY;
    return j;
}

TEST(Ai3Position, FivesThreeCellsAndRefusalsAgreeWithTheGame) {
    std::mt19937 rng(20261231);
    int refusals = 0;
    int fives = 0;
    for (int round = 0; round < 300; ++round) {
        const std::vector<unsigned char> board = RandomBoard(rng);
        CopyToGame(board);
        if (CGame::HasFive(CELL_BLACK) || CGame::HasFive(CELL_WHITE)) {
            continue;
        }
        Ai3Position position = Ai3Position::FromBoard(board.data());
        for (int colour : {CELL_BLACK, CELL_WHITE}) {
            ASSERT_EQ(position.ThreeCells(colour), GameThreeCells(colour)) << "round " << round;
        }
        // Every empty cell near the stones, through make and unmake, so that
        // the incremental counters are tested on the way back too.
        for (int cell = 0; cell < BOARD_CELLS; ++cell) {
            if (board[cell] != CELL_EMPTY || (position.Near(cell) == 0 && cell % 7 != 0)) {
                continue;
            }
            for (int colour : {CELL_BLACK, CELL_WHITE}) {
                const Judgement game = GameJudges(cell, colour);
                ASSERT_EQ(position.IsRefused(cell, colour), game.refused)
                    << "round " << round << " cell " << cell << " colour " << colour;
                ASSERT_EQ(position.Make(cell, colour), game.five)
                    << "round " << round << " cell " << cell << " colour " << colour;
                ASSERT_EQ(position.LastMoveRefused(), game.refused)
                    << "round " << round << " cell " << cell << " colour " << colour;
                position.Unmake();
                refusals += game.refused;
                fives += game.five;
            }
        }
        for (int colour : {CELL_BLACK, CELL_WHITE}) {
            ASSERT_EQ(position.ThreeCells(colour), GameThreeCells(colour)) << "round " << round;
        }
    }
    ClearBoard();
    // The positions must reach the rule at all for the agreement to mean much.
    EXPECT_GT(refusals, 100);
    EXPECT_GT(fives, 100);
}

constexpr Ai3Rules kRenju{false, false, true};

// Under renju the position's forbidden stones and wins are those of
// rules/Renju.h and the rules' table, through make and unmake.
TEST(Ai3Position, RenjuForbiddenStonesAndWinsAgreeWithTheRules) {
    std::mt19937 rng(20270103);
    int forbidden = 0;
    int fives = 0;
    for (int round = 0; round < 200; ++round) {
        const std::vector<unsigned char> board = RandomBoard(rng);
        CopyToGame(board);
        Ai3Position position = Ai3Position::FromBoard(board.data(), kRenju);
        for (int cell = 0; cell < BOARD_CELLS; ++cell) {
            if (board[cell] != CELL_EMPTY || position.Near(cell) == 0) {
                continue;
            }
            const int x = cell / BOARD_SIZE;
            const int y = cell % BOARD_SIZE;
            for (int colour : {CELL_BLACK, CELL_WHITE}) {
                const bool refused =
                    ForbiddenStone(GameRule::Renju, x, y, colour) != RenjuForbidden::none;
                g_board[cell] = static_cast<unsigned char>(colour);
                const bool wins = StoneWins(GameRule::Renju, x, y, colour);
                g_board[cell] = CELL_EMPTY;
                ASSERT_EQ(position.IsRefused(cell, colour), refused)
                    << "round " << round << " cell " << x << "," << y << " colour " << colour;
                ASSERT_EQ(position.Make(cell, colour), wins)
                    << "round " << round << " cell " << x << "," << y << " colour " << colour;
                ASSERT_EQ(position.LastMoveRefused(), refused)
                    << "round " << round << " cell " << x << "," << y << " colour " << colour;
                position.Unmake();
                forbidden += refused;
                fives += wins;
            }
        }
    }
    ClearBoard();
    EXPECT_GT(forbidden, 100);
    EXPECT_GT(fives, 100);
}

// The evaluation's pattern score and count of double-threat cells are kept
// up to date stone by stone; a position built afresh must come to the same.
TEST(Ai3Position, PatternScoreAfterAStoneMatchesAFreshPosition) {
    std::mt19937 rng(31122026);
    for (int round = 0; round < 60; ++round) {
        const std::vector<unsigned char> board = RandomBoard(rng);
        Ai3Position position = Ai3Position::FromBoard(board.data());
        for (int cell = round % 3; cell < BOARD_CELLS; cell += 3) {
            if (board[cell] != CELL_EMPTY || position.Near(cell) == 0) {
                continue;
            }
            const int colour = cell % 2 ? CELL_BLACK : CELL_WHITE;
            position.Make(cell, colour);
            std::vector<unsigned char> after = board;
            after[static_cast<size_t>(cell)] = static_cast<unsigned char>(colour);
            const Ai3Position fresh = Ai3Position::FromBoard(after.data());
            for (int c : {CELL_BLACK, CELL_WHITE}) {
                for (int weighting : {0, 1}) {
                    ASSERT_EQ(position.PatternScore(c, weighting), fresh.PatternScore(c, weighting))
                        << "round " << round << " cell " << cell << " colour " << c;
                }
                ASSERT_EQ(position.DoubleThreats(c), fresh.DoubleThreats(c))
                    << "round " << round << " cell " << cell << " colour " << c;
            }
            position.Unmake();
        }
        const Ai3Position again = Ai3Position::FromBoard(board.data());
        for (int c : {CELL_BLACK, CELL_WHITE}) {
            for (int weighting : {0, 1}) {
                ASSERT_EQ(position.PatternScore(c, weighting), again.PatternScore(c, weighting))
                    << "round " << round;
            }
            ASSERT_EQ(position.DoubleThreats(c), again.DoubleThreats(c)) << "round " << round;
        }
    }
}

// Everything the board tells of a position, for comparing two boards.
std::string Describe(const Ai3Position& p) {
    std::string out = std::to_string(p.Key()) + " " + std::to_string(p.StoneCount());
    for (int c : {CELL_WHITE, CELL_BLACK}) {
        out += " | " + std::to_string(p.ThreeCells(c)) + " " + std::to_string(p.DoubleThreats(c)) +
               " " + std::to_string(p.PatternScore(c, 0)) + " " +
               std::to_string(p.PatternScore(c, 1));
        for (int pat = PAT_THREE; pat <= PAT_FIVE; ++pat) {
            out += " " + std::to_string(p.PatternCount(c, pat));
        }
        for (const Ai3CellSet* set : {&p.FiveSet(c), &p.FourSet(c), &p.ThreeSet(c)}) {
            out += " set";
            set->ForEach([&](int cell) { out += " " + std::to_string(cell); });
        }
    }
    out += " near";
    p.NearCells().ForEach([&](int cell) { out += " " + std::to_string(cell); });
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        out += " " + std::to_string(p.At(cell)) + ":" + std::to_string(p.Near(cell));
        for (int c : {CELL_WHITE, CELL_BLACK}) {
            for (int d = 0; d < 4; ++d) {
                out += static_cast<char>('a' + p.PatternAt(cell, d, c));
            }
        }
    }
    return out;
}

// Walks of makes and unmakes, as a search goes down and back, over random
// crowded boards under every rule: at each step the board must tell all that
// a board built afresh from the same stones tells, so that no entry, count,
// set or sum goes stale on the way down or back.
TEST(Ai3Position, MakeAndUnmakeLeaveWhatAFreshBoardHolds) {
    std::mt19937 rng(20270103);
    const Ai3Rules rules[] = {Ai3Rules{}, Ai3Rules{false, false, false}, kRenju};
    for (int round = 0; round < 90; ++round) {
        const Ai3Rules rule = rules[round % 3];
        std::vector<unsigned char> board = RandomBoard(rng);
        if (round % 10 == 0) {
            board.assign(BOARD_CELLS, CELL_EMPTY);
        }
        Ai3Position position = Ai3Position::FromBoard(board.data(), rule);
        std::vector<int> made;
        std::uniform_int_distribution<int> cellOf(0, BOARD_CELLS - 1);
        for (int step = 0; step < 40; ++step) {
            const bool down = made.size() < 2 || (made.size() < 9 && rng() % 3 != 0);
            if (down) {
                int cell = cellOf(rng);
                while (board[static_cast<size_t>(cell)] != CELL_EMPTY) {
                    cell = (cell + 1) % BOARD_CELLS;
                }
                const int colour = rng() % 2 ? CELL_BLACK : CELL_WHITE;
                const bool five = position.Make(cell, colour);
                board[static_cast<size_t>(cell)] = static_cast<unsigned char>(colour);
                made.push_back(cell);
                ASSERT_EQ(position.LastMove(), cell);
                if (five) {
                    position.Unmake();
                    board[static_cast<size_t>(cell)] = CELL_EMPTY;
                    made.pop_back();
                }
            } else {
                position.Unmake();
                board[static_cast<size_t>(made.back())] = CELL_EMPTY;
                made.pop_back();
            }
            ASSERT_EQ(Describe(position), Describe(Ai3Position::FromBoard(board.data(), rule)))
                << "round " << round << " step " << step;
        }
    }
}

// "b9,9 w10,10 ...": stones by colour and cell.
std::vector<Ai3Stone> Stones(const std::string& text, bool swap = false) {
    std::vector<Ai3Stone> stones;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int colour = text[i] == 'b' ? CELL_BLACK : CELL_WHITE;
        if (swap) {
            colour = OppositeColour(colour);
        }
        size_t used = 0;
        const int col = std::stoi(text.substr(i + 1), &used);
        i += 1 + used + 1;  // the comma
        const int row = std::stoi(text.substr(i), &used);
        i += used;
        stones.push_back({col, row, colour});
    }
    return stones;
}

std::vector<int> Cells(const std::string& text) {
    std::vector<int> cells;
    for (const Ai3Stone& s : Stones(text)) {
        cells.push_back(CellIndex(s.col, s.row));
    }
    return cells;
}

Ai3Limits Nodes(int64_t nodes) {
    Ai3Limits limits;
    limits.nodes = nodes;
    limits.timeMs = 0;
    limits.hashBytes = size_t{1} << 20;
    return limits;
}

struct TacticCase {
    const char* name;
    const char* stones;
    int toMove;
    const char* answers;  // every move that solves it, as "b" cells
    int64_t nodes;
};

// Each case holds for either colour: the test plays it as given and with
// the colours swapped.
const TacticCase kTactics[] = {
    {"win_in_one", "b5,9 b6,9 b7,9 b8,9 w4,9 w10,10 w11,11 w12,13", CELL_BLACK, "b9,9", 2000},
    {"win_in_one_gap", "b5,9 b6,9 b8,9 b9,9 w4,9 w10,10 w11,11 w12,13", CELL_BLACK, "b7,9", 2000},
    {"win_on_edge", "b0,0 b0,1 b0,2 b0,3 w5,5 w6,6 w7,8 w9,9", CELL_BLACK, "b0,4", 2000},
    {"block_four", "w10,5 w10,6 w10,7 w10,8 b10,4 b9,9 b12,12 b3,3", CELL_BLACK, "b10,9", 5000},
    {"block_four_in_corner", "w1,1 w2,2 w3,3 w4,4 b0,0 b9,12 b12,9 b3,14", CELL_BLACK, "b5,5",
     5000},
    {"block_four_on_edge", "w18,10 w18,11 w18,13 w18,14 b18,9 b14,14 b10,4 b4,10", CELL_BLACK,
     "b18,12", 5000},
    {"block_open_three", "w8,8 w9,8 w10,8 b9,10 b3,15 b15,3", CELL_BLACK, "b7,8 b11,8 b6,8 b12,8",
     20000},
    {"block_split_three", "w8,8 w9,8 w11,8 b9,10 b3,15 b15,3", CELL_BLACK, "b10,8 b7,8 b12,8",
     20000},
    {"block_three_on_edge", "w5,0 w6,0 w7,0 b6,2 b15,15 b14,3", CELL_BLACK, "b4,0 b8,0 b3,0 b9,0",
     20000},
    {"block_three_in_corner", "w1,16 w2,15 w3,14 b5,5 b10,10 b15,10", CELL_BLACK,
     "b0,17 b4,13 b5,12", 20000},
    {"own_four_before_block", "b5,9 b6,9 b7,9 w8,8 w9,8 w10,8 w11,8 b12,8 w3,3", CELL_BLACK, "b7,8",
     5000},
    {"open_four_beats_their_three", "b5,5 b6,5 b7,5 w8,9 w9,9 w10,9 w1,1", CELL_BLACK, "b4,5 b8,5",
     20000},
};

// On one thread, and on four sharing the budget, whose answer comes from
// whichever thread went deepest.
class Ai3Tactics : public ::testing::TestWithParam<std::tuple<TacticCase, bool, int>> {};

TEST_P(Ai3Tactics, FindsTheAnswer) {
    const auto& [tactic, swap, threads] = GetParam();
    const int colour = swap ? OppositeColour(tactic.toMove) : tactic.toMove;
    const Ai3Position position = Ai3Position::FromStones(Stones(tactic.stones, swap));
    CAi3Search search(size_t{1} << 20);
    Ai3Limits limits = Nodes(tactic.nodes);
    limits.threads = threads;
    const AiMove move = search.Search(position, colour, limits);
    const std::vector<int> answers = Cells(tactic.answers);
    EXPECT_NE(std::find(answers.begin(), answers.end(), CellIndex(move.nCol, move.nRow)),
              answers.end())
        << "played " << move.nCol << "," << move.nRow;
}

INSTANTIATE_TEST_SUITE_P(Positions, Ai3Tactics,
                         ::testing::Combine(::testing::ValuesIn(kTactics), ::testing::Bool(),
                                            ::testing::Values(1, 4)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_swapped" : "") + "_" +
                                    std::to_string(std::get<2>(info.param)) + "_threads";
                         });

// Plays the attacker's moves from the search and the defender's only block
// on g_board, judged by the game's own five and refusal tests.
int FoursToWin(const std::vector<Ai3Stone>& stones, int attacker, int maxFours, int64_t nodes) {
    ClearBoard();
    for (const Ai3Stone& s : stones) {
        SetCell(s.col, s.row, s.colour);
    }
    const int defender = OppositeColour(attacker);
    CAi3Search search(size_t{1} << 20);
    for (int fours = 0; fours <= maxFours; ++fours) {
        const AiMove move = search.Search(Ai3Position::FromBoard(g_board), attacker, Nodes(nodes));
        if (move.nCol < 0 || GetCell(move.nCol, move.nRow) != CELL_EMPTY) {
            return -1;
        }
        const int cell = CellIndex(move.nCol, move.nRow);
        const Judgement stone = GameJudges(cell, attacker);
        if (stone.refused) {
            return -1;
        }
        SetCell(move.nCol, move.nRow, attacker);
        if (stone.five) {
            return fours;
        }
        std::vector<int> threats;
        for (int c = 0; c < BOARD_CELLS; ++c) {
            if (g_board[c] == CELL_EMPTY && GameJudges(c, attacker).five) {
                threats.push_back(c);
            }
        }
        if (threats.empty() || GameJudges(threats[0], defender).refused) {
            return -1;  // not a four, or a block the game would refuse
        }
        g_board[threats[0]] = static_cast<unsigned char>(defender);
    }
    return -1;
}

class Ai3FourLadder : public ::testing::TestWithParam<int> {};

TEST_P(Ai3FourLadder, WinsByContinuousFours) {
    const int steps = GetParam();
    for (int attacker : {CELL_BLACK, CELL_WHITE}) {
        const std::vector<Ai3Stone> stones = FourLadder(steps, attacker);
        const int fours = FoursToWin(stones, attacker, steps + 1, 20000);
        // Shorter ways through the staircase count as well.
        EXPECT_GE(fours, 1) << "attacker " << attacker;
        EXPECT_LE(fours, steps) << "attacker " << attacker;
    }
    ClearBoard();
}

INSTANTIATE_TEST_SUITE_P(Steps, Ai3FourLadder, ::testing::Values(2, 4, 6, 8, 10));

// The root finds a long win by fours as fast as a short one: it tries
// short lines of fours before long ones, where with every line open at once
// the search spent its whole share in long lines that lead nowhere. The
// node count stands for the time: 600 nodes for the staircase of 10 steps,
// 150,000 with every line open at once.
TEST(Ai3Search, FindsLongWinsByFoursInFewNodes) {
    for (const int steps : {3, 6, 8, 10}) {
        for (const int attacker : {CELL_BLACK, CELL_WHITE}) {
            const Ai3Position position = Ai3Position::FromStones(FourLadder(steps, attacker));
            CAi3Search search(size_t{1} << 20);
            const AiMove move = search.Search(position, attacker, Nodes(1000000));
            const Ai3Info info = search.LastInfo();
            EXPECT_TRUE(info.threatWin) << steps << " steps, attacker " << attacker;
            EXPECT_EQ(position.ThreatAt(CellIndex(move.nCol, move.nRow), attacker).fours, 1)
                << steps << " steps, attacker " << attacker;
            EXPECT_LE(info.nodes, 2000) << steps << " steps, attacker " << attacker;
        }
    }
}

// Continuous fours on a plain board, as plainly as they can be told: a
// four is a stone after which the attacker has a cell to make exactly five,
// and the defender blocks it (or must be blocked first when its block makes
// a four). Whether the attacker wins with at most `fours` of them.
class CPlainVcf {
public:
    CPlainVcf(const std::vector<Ai3Stone>& stones, int attacker)
        : m_attacker(attacker), m_defender(OppositeColour(attacker)) {
        std::fill(std::begin(m_cell), std::end(m_cell), CELL_EMPTY);
        for (const Ai3Stone& s : stones) {
            m_cell[CellIndex(s.col, s.row)] = static_cast<unsigned char>(s.colour);
        }
    }

    bool Wins(int fours) { return FiveCell(m_attacker, -1) >= 0 || Fours(fours, -1); }
    int64_t Nodes() const { return m_nodes; }

private:
    static constexpr int kDirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

    int At(int x, int y) const {
        return x < 0 || y < 0 || x >= BOARD_SIZE || y >= BOARD_SIZE ? int{CELL_OFFBOARD}
                                                                    : int{m_cell[CellIndex(x, y)]};
    }
    bool MakesFive(int cell, int colour) const {
        const int x = cell / BOARD_SIZE;
        const int y = cell % BOARD_SIZE;
        for (const auto& d : kDirs) {
            int n = 1;
            for (int s = 1; At(x + s * d[0], y + s * d[1]) == colour; ++s) {
                ++n;
            }
            for (int s = 1; At(x - s * d[0], y - s * d[1]) == colour; ++s) {
                ++n;
            }
            if (n == 5) {
                return true;
            }
        }
        return false;
    }
    // An empty cell where the colour makes five, among those within four
    // steps of the cell on its lines (all cells when the cell is -1); -2 when
    // there are two.
    int FiveCell(int colour, int around) const {
        int found = -1;
        const auto test = [&](int cell) {
            if (m_cell[cell] == CELL_EMPTY && cell != found && MakesFive(cell, colour)) {
                found = found >= 0 ? -2 : cell;
            }
        };
        if (around < 0) {
            for (int cell = 0; cell < BOARD_CELLS && found != -2; ++cell) {
                test(cell);
            }
            return found;
        }
        const int x = around / BOARD_SIZE;
        const int y = around % BOARD_SIZE;
        for (const auto& d : kDirs) {
            for (int s = -4; s <= 4 && found != -2; ++s) {
                if (At(x + s * d[0], y + s * d[1]) != CELL_OFFBOARD) {
                    test(CellIndex(x + s * d[0], y + s * d[1]));
                }
            }
        }
        return found;
    }
    // The attacker to move, no five to make; forced: the cell where the
    // defender would make five, or -1.
    bool Fours(int fours, int forced) {
        if (fours == 0) {
            return false;
        }
        ++m_nodes;
        for (int m = 0; m < BOARD_CELLS; ++m) {
            if (m_cell[m] != CELL_EMPTY || (forced >= 0 && m != forced)) {
                continue;
            }
            m_cell[m] = static_cast<unsigned char>(m_attacker);
            const int five = FiveCell(m_attacker, m);
            bool win = five == -2;
            if (five >= 0) {
                m_cell[five] = static_cast<unsigned char>(m_defender);
                if (!MakesFive(five, m_defender)) {
                    const int theirs = FiveCell(m_defender, five);
                    win = theirs != -2 && Fours(fours - 1, theirs);
                }
                m_cell[five] = CELL_EMPTY;
            }
            m_cell[m] = CELL_EMPTY;
            if (win) {
                return true;
            }
        }
        return false;
    }

    int m_attacker;
    int m_defender;
    unsigned char m_cell[BOARD_CELLS];
    int64_t m_nodes = 0;
};

// The spiral of FourSpiral is won by twelve continuous fours and by no
// fewer, and A.I 3 finds the win, fours and blocks to the five, with a few
// thousand nodes, as a fresh search and at any budget: its root's VCF takes
// 2, 4, 8 and then 16 fours.
TEST(Ai3Search, FindsTheWinByTwelveContinuousFoursInFewNodes) {
    for (const int attacker : {CELL_BLACK, CELL_WHITE}) {
        const std::vector<Ai3Stone> stones = FourSpiral(attacker);
        CPlainVcf plain(stones, attacker);
        EXPECT_FALSE(plain.Wins(11)) << "attacker " << attacker;
        EXPECT_TRUE(plain.Wins(12)) << "attacker " << attacker;
        for (const int64_t budget : {int64_t{30000}, int64_t{1000000}}) {
            CAi3Search search(size_t{1} << 20);
            const Ai3Position position = Ai3Position::FromStones(stones);
            search.Search(position, attacker, Nodes(budget));
            const Ai3Info info = search.LastInfo();
            EXPECT_TRUE(info.threatWin) << "attacker " << attacker;
            // It may play a four of no use on the way.
            EXPECT_GE(info.winStones, 13) << "attacker " << attacker;
            EXPECT_LE(info.nodes, 3000) << "attacker " << attacker << ", budget " << budget;
        }
    }
}

// Under the standard rule black's (11,8) makes two open threes. White's one
// four (6,3) answers them, but once black blocks it the threes still stand:
// a win by fours and threes that the VCT used to drop at the first four.
TEST(Ai3Search, AWinByThreesGoesOnPastTheFourAnsweredToIt) {
    Ai3Rules standard;
    standard.refuseDoubleThree = false;
    for (const bool swap : {false, true}) {
        const Ai3Position position = Ai3Position::FromStones(
            Stones("b9,8 b10,8 b11,10 b11,11 b2,3 w3,3 w4,3 w5,3 w15,15 w16,15", swap), standard);
        const int attacker = swap ? CELL_WHITE : CELL_BLACK;
        CAi3Search search(size_t{1} << 20);
        const AiMove move = search.Search(position, attacker, Nodes(2000));
        const Ai3Info info = search.LastInfo();
        EXPECT_TRUE(info.threatWin) << "swapped " << swap;
        EXPECT_EQ(CellIndex(move.nCol, move.nRow), CellIndex(11, 8)) << "swapped " << swap;
    }
}

struct RefusalCase {
    const char* name;
    const char* stones;
    int toMove;
    const char* refused;  // a cell the game refuses to the side to move or its opponent
    const char* answers;  // the moves that solve it, or "" for any move but a refused one
    int outcome;          // 1 a won position, 0 neither won nor lost, -1 lost
};

constexpr int kAnyOutcome = 2;

// Black's (9,9) makes two open threes and is refused to black.
const RefusalCase kRefusals[] = {
    {"double_three_is_never_played", "b9,7 b9,8 b7,9 b8,9 w3,3 w15,15 w3,15 w15,3", CELL_BLACK,
     "b9,9", "", kAnyOutcome},
    {"their_only_block_refused", "b9,7 b9,8 b7,9 b8,9 b4,4 w5,5 w6,6 w7,7 w3,15 w15,3", CELL_WHITE,
     "b9,9", "", 0},
    {"own_only_block_refused", "b9,7 b9,8 b7,9 b8,9 b4,4 w5,5 w6,6 w7,7 w8,8 w3,15 w15,3",
     CELL_BLACK, "b9,9", "", -1},
    {"take_their_refusal_away_first",
     "b9,7 b9,8 b7,9 b8,9 b5,5 w6,6 w7,7 w8,8 w13,15 w14,15 w15,15 b2,2", CELL_WHITE, "b9,9",
     "b9,9", 1},
};

class Ai3Refusals : public ::testing::TestWithParam<std::tuple<RefusalCase, bool>> {};

TEST_P(Ai3Refusals, KnowsTheRule) {
    const auto& [refusal, swap] = GetParam();
    const int colour = swap ? OppositeColour(refusal.toMove) : refusal.toMove;
    Ai3Position position = Ai3Position::FromStones(Stones(refusal.stones, swap));
    const int refused = Cells(refusal.refused)[0];
    CAi3Search search(size_t{1} << 20);
    const AiMove move = search.Search(position, colour, Nodes(50000));
    const int cell = CellIndex(move.nCol, move.nRow);
    ASSERT_TRUE(move.nCol >= 0 && position.At(cell) == CELL_EMPTY);
    EXPECT_FALSE(position.IsRefused(cell, colour)) << "played " << move.nCol << "," << move.nRow;
    const std::vector<int> answers = Cells(refusal.answers);
    if (!answers.empty()) {
        EXPECT_NE(std::find(answers.begin(), answers.end(), cell), answers.end())
            << "played " << move.nCol << "," << move.nRow << ", score " << search.LastInfo().score;
    } else if (refusal.toMove == CELL_BLACK) {
        EXPECT_NE(cell, refused);
    }
    const int score = search.LastInfo().score;
    const int outcome = score >= kAi3WinBound ? 1 : score <= -kAi3WinBound ? -1 : 0;
    if (refusal.outcome != kAnyOutcome) {
        EXPECT_EQ(outcome, refusal.outcome) << "score " << score;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, Ai3Refusals,
                         ::testing::Combine(::testing::ValuesIn(kRefusals), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_swapped" : "");
                         });

// White's (14,8) makes a four whose only block, black's (15,9), makes two
// open threes: black answers with it, the four goes back, and white's
// (14,8) again is a sure draw. Black threatens elsewhere, and white takes
// the draw only when black's five is near.
std::vector<Ai3Stone> VetoedDraw(const std::vector<Ai3Stone>& threat) {
    std::vector<Ai3Stone> stones =
        Stones("b15,7 b15,8 b13,9 b14,9 b10,4 w11,5 w12,6 w13,7 w17,17 w1,17");
    stones.insert(stones.end(), threat.begin(), threat.end());
    return stones;
}

std::vector<Ai3Stone> Shifted(std::vector<Ai3Stone> stones, int dx, int dy) {
    for (Ai3Stone& s : stones) {
        s.col += dx;
        s.row += dy;
    }
    return stones;
}

TEST(Ai3Search, RepeatsAVetoedMoveOnlyAgainstANearFive) {
    const int vetoed = CellIndex(14, 8);
    struct Case {
        const char* name;
        std::vector<Ai3Stone> threat;
        bool draws;
    };
    std::vector<Ai3Stone> ladders = Shifted(FourLadder(4), 0, -6);
    const std::vector<Ai3Stone> second = Shifted(FourLadder(4), 0, 5);
    ladders.insert(ladders.end(), second.begin(), second.end());
    const Case cases[] = {
        {"two cells of two fours: five at black's second stone",
         Stones("w1,4 b2,4 b3,4 b4,4 w5,0 b5,1 b5,2 b5,3 w1,14 b2,14 b3,14 b4,14 w5,10 b5,11 b5,12 "
                "b5,13"),
         true},
        {"two ladders of four fours: five at black's fourth", ladders, false},
    };
    for (const Case& c : cases) {
        const Ai3Position position = Ai3Position::FromStones(VetoedDraw(c.threat));
        CAi3Search search(size_t{1} << 20);
        Ai3RootHints hints;
        hints.avoid = {vetoed};
        const AiMove move = search.Search(position, CELL_WHITE, Nodes(100000), nullptr, hints);
        EXPECT_EQ(CellIndex(move.nCol, move.nRow) == vetoed, c.draws)
            << c.name << ": played " << move.nCol << "," << move.nRow;
    }
}

// Black's (8,9) makes six in a row: no win where exactly five wins, a win
// where five or more do.
TEST(Ai3Rules, SixInARowWinsOnlyInFreeStyle) {
    const std::vector<Ai3Stone> stones = Stones("b5,9 b6,9 b7,9 b9,9 b10,9 w4,9 w11,9 w3,3 w15,15");
    for (const bool exact : {true, false}) {
        Ai3Position position = Ai3Position::FromStones(stones, Ai3Rules{exact, true});
        EXPECT_EQ(position.Make(CellIndex(8, 9), CELL_BLACK), !exact);
        position.Unmake();
        CAi3Search search(size_t{1} << 20);
        const AiMove move = search.Search(position, CELL_BLACK, Nodes(20000));
        const bool claimsWin = search.LastInfo().score >= kAi3WinBound;
        EXPECT_EQ(claimsWin && CellIndex(move.nCol, move.nRow) == CellIndex(8, 9), !exact)
            << "exact " << exact;
        EXPECT_EQ(claimsWin, !exact) << "exact " << exact;
    }
}

struct RenjuCase {
    const char* name;
    const char* stones;
    int toMove;
    const char* answers;  // the moves that solve it, or "" for any move
    const char* never;    // a cell it must not play, or ""
    int outcome;          // 1 a won position, 0 neither won nor lost, -1 lost
};

// Black's (9,9) makes two open threes, forbidden to black under renju;
// a forbidden stone is not a move, and never takes a stone back.
const RenjuCase kRenjuCases[] = {
    {"double_three_is_never_played", "b9,7 b9,8 b7,9 b8,9 w3,3 w15,15 w3,15 w15,3", CELL_BLACK, "",
     "b9,9", kAnyOutcome},
    {"only_block_forbidden_loses", "b9,7 b9,8 b7,9 b8,9 b4,4 w5,5 w6,6 w7,7 w8,8 w3,15 w15,3",
     CELL_BLACK, "", "b9,9", -1},
    {"four_with_a_forbidden_block_wins", "b9,7 b9,8 b7,9 b8,9 b4,4 w5,5 w6,6 w7,7 w3,15 w15,3",
     CELL_WHITE, "b8,8", "", 1},
    {"five_beats_double_four",
     "b5,9 b6,9 b7,9 b8,9 b9,5 b9,6 b9,7 b5,5 b6,6 b7,7 w4,9 w9,4 w4,4 "
     "w1,1 w1,3 w1,5 w1,7 w1,9 w1,11 w1,13",
     CELL_BLACK, "b9,9", "", 1},
    {"black_overline_is_no_win", "b5,9 b6,9 b7,9 b9,9 b10,9 w4,9 w11,9 w3,3 w15,15", CELL_BLACK, "",
     "b8,9", kAnyOutcome},
    {"white_overline_wins", "w5,9 w6,9 w7,9 w9,9 w10,9 b4,9 b11,9 b3,3 b15,15 b3,15", CELL_WHITE,
     "b8,9", "", 1},
};

TEST(Ai3Rules, RenjuTactics) {
    // Renju reads neither of the other rules' switches.
    for (const Ai3Rules rules : {kRenju, Ai3Rules{true, true, true}}) {
        for (const RenjuCase& c : kRenjuCases) {
            SCOPED_TRACE(std::string(c.name) + (rules.refuseDoubleThree ? ", switches set" : ""));
            Ai3Position position = Ai3Position::FromStones(Stones(c.stones), rules);
            CAi3Search search(size_t{1} << 20);
            const AiMove move = search.Search(position, c.toMove, Nodes(50000));
            const int cell = CellIndex(move.nCol, move.nRow);
            ASSERT_TRUE(move.nCol >= 0 && position.At(cell) == CELL_EMPTY)
                << "played " << move.nCol << "," << move.nRow;
            EXPECT_FALSE(position.IsRefused(cell, c.toMove))
                << "played " << move.nCol << "," << move.nRow;
            const std::vector<int> answers = Cells(c.answers);
            if (!answers.empty()) {
                EXPECT_NE(std::find(answers.begin(), answers.end(), cell), answers.end())
                    << "played " << move.nCol << "," << move.nRow;
            }
            if (*c.never != 0) {
                EXPECT_NE(cell, Cells(c.never)[0]);
            }
            const int score = search.LastInfo().score;
            const int outcome = score >= kAi3WinBound ? 1 : score <= -kAi3WinBound ? -1 : 0;
            if (c.outcome != kAnyOutcome) {
                EXPECT_EQ(outcome, c.outcome) << "score " << score;
            }
        }
    }
}

// The cells those cases rest on, as the position judges them.
TEST(Ai3Rules, RenjuFiveOverlineAndForbiddenCells) {
    Ai3Position fiveAndFours = Ai3Position::FromStones(Stones(kRenjuCases[3].stones), kRenju);
    EXPECT_FALSE(fiveAndFours.IsRefused(CellIndex(9, 9), CELL_BLACK));
    EXPECT_TRUE(fiveAndFours.Make(CellIndex(9, 9), CELL_BLACK));
    Ai3Position six = Ai3Position::FromStones(Stones(kRenjuCases[4].stones), kRenju);
    EXPECT_TRUE(six.IsRefused(CellIndex(8, 9), CELL_BLACK));
    EXPECT_FALSE(six.Make(CellIndex(8, 9), CELL_BLACK));
    EXPECT_TRUE(six.LastMoveRefused());
    six.Unmake();
    EXPECT_FALSE(six.IsRefused(CellIndex(8, 9), CELL_WHITE));
    Ai3Position block = Ai3Position::FromStones(Stones(kRenjuCases[1].stones), kRenju);
    EXPECT_TRUE(block.IsRefused(CellIndex(9, 9), CELL_BLACK));
    EXPECT_FALSE(block.HasRefusedCell(CELL_WHITE));
}

// A full board without five: black and white in pairs along every line.
std::vector<unsigned char> FullBoard() {
    std::vector<unsigned char> board(BOARD_CELLS);
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            board[CellIndex(x, y)] = (x + 2 * y) % 4 < 2 ? CELL_BLACK : CELL_WHITE;
        }
    }
    return board;
}

TEST(Ai3Search, FullBoardHasNoMoveAndTheLastCellIsPlayed) {
    std::vector<unsigned char> board = FullBoard();
    CopyToGame(board);
    ASSERT_FALSE(CGame::HasFive(CELL_BLACK) || CGame::HasFive(CELL_WHITE));
    ClearBoard();
    CAi3Search search(size_t{1} << 20);
    const AiMove none =
        search.Search(Ai3Position::FromBoard(board.data()), CELL_BLACK, Nodes(1000));
    EXPECT_EQ(none.nCol, -1);
    EXPECT_EQ(none.nRow, -1);
    board[CellIndex(4, 7)] = CELL_EMPTY;
    const AiMove last =
        search.Search(Ai3Position::FromBoard(board.data()), CELL_WHITE, Nodes(1000));
    EXPECT_EQ(CellIndex(last.nCol, last.nRow), CellIndex(4, 7));
}

const char* const kMiddleGame =
    "b9,9 w10,10 b8,10 w10,8 b9,10 w9,11 b10,9 w8,8 b11,9 w12,9 b8,9 w7,9 b11,11 w12,12";

// At a fixed node budget the answer depends on the position alone once the
// table is cleared: not on what the same object searched before, nor on
// where its tables live.
TEST(Ai3Search, FixedNodeBudgetIsDeterministic) {
    const Ai3Position position = Ai3Position::FromStones(Stones(kMiddleGame));
    CAi3Search fresh(size_t{4} << 20);
    const AiMove first = fresh.Search(position, CELL_WHITE, Nodes(30000));
    const Ai3Info firstInfo = fresh.LastInfo();
    CAi3Search reused(size_t{4} << 20);
    reused.Search(position, CELL_WHITE, Nodes(30000));
    reused.ClearTable();
    const AiMove second = reused.Search(position, CELL_WHITE, Nodes(30000));
    EXPECT_EQ(first.nCol, second.nCol);
    EXPECT_EQ(first.nRow, second.nRow);
    EXPECT_EQ(firstInfo.nodes, reused.LastInfo().nodes);
    EXPECT_EQ(firstInfo.score, reused.LastInfo().score);
}

// The table and the threat caches outlive the search: the same position
// searched again at the same budget starts from the first search's entries
// and goes deeper (depth 6 where 4; 5 with the table alone).
TEST(Ai3Search, TheNextSearchStartsFromTheTable) {
    const Ai3Position position = Ai3Position::FromStones(Stones(kMiddleGame));
    CAi3Search search(size_t{4} << 20);
    search.Search(position, CELL_WHITE, Nodes(30000));
    const Ai3Info first = search.LastInfo();
    search.Search(position, CELL_WHITE, Nodes(30000));
    EXPECT_GT(search.LastInfo().depth, first.depth);
}

// A search stopped before it starts still answers with a legal stone.
TEST(Ai3Search, StoppedSearchAnswersALegalMove) {
    Ai3Position position = Ai3Position::FromStones(Stones(kMiddleGame));
    const std::atomic<bool> stop{true};
    Ai3Limits limits;
    limits.hashBytes = size_t{1} << 20;
    CAi3Search search(limits.hashBytes);
    const AiMove move = search.Search(position, CELL_WHITE, limits, &stop);
    const int cell = CellIndex(move.nCol, move.nRow);
    ASSERT_GE(move.nCol, 0);
    EXPECT_EQ(position.At(cell), CELL_EMPTY);
    EXPECT_FALSE(position.IsRefused(cell, CELL_WHITE));
}

// The convenience takes the game's stones as they come.
TEST(Ai3Search, ChoosesFromAStoneList) {
    const AiMove move =
        Ai3ChooseMove(Stones("b5,9 b6,9 b7,9 b8,9 w4,9 w9,10 w9,11"), CELL_WHITE, Nodes(5000));
    EXPECT_EQ(CellIndex(move.nCol, move.nRow), CellIndex(9, 9));
}
// One engine plays a game against itself, its table cleared before each
// move and remade at another size halfway: every answer is the one an
// engine made for that position alone gives.
TEST(Ai3Engine, ClearedTableAnswersAsAFreshOne) {
    std::vector<Ai3Stone> stones = Stones(kMiddleGame);
    CAi3Engine kept;
    kept.SetLimits(Nodes(3000));
    for (int ply = 0; ply < 16; ++ply) {
        if (ply == 8) {
            Ai3Limits bigger = Nodes(3000);
            bigger.hashBytes = size_t{2} << 20;
            kept.SetLimits(bigger);
            EXPECT_EQ(kept.TableBytes(), bigger.hashBytes);
        }
        const int colour = ply % 2 == 0 ? CELL_WHITE : CELL_BLACK;
        kept.SetPosition(stones, colour);
        kept.ClearTable();
        const AiMove move = kept.Think();
        CAi3Engine fresh;
        fresh.SetLimits(kept.Limits());
        fresh.SetPosition(stones, colour);
        const AiMove alone = fresh.Think();
        ASSERT_GE(move.nCol, 0);
        EXPECT_EQ(CellIndex(move.nCol, move.nRow), CellIndex(alone.nCol, alone.nRow)) << ply;
        EXPECT_EQ(kept.Info().nodes, fresh.Info().nodes) << ply;
        EXPECT_EQ(kept.Info().score, fresh.Info().score) << ply;
        stones.push_back({move.nCol, move.nRow, colour});
    }
}

// The table is made at the first Think, not before, and remade only when
// another size is asked for; the options reach every table made.
TEST(Ai3Engine, TableAndOptionsAsAskedFor) {
    Ai3Options plain;
    plain.vcf = false;
    plain.vct = false;
    CAi3Engine engine;
    engine.SetLimits(Nodes(2000));
    EXPECT_EQ(engine.TableBytes(), 0u);
    engine.SetPosition(FourLadder(4), CELL_BLACK);
    engine.Think();
    EXPECT_EQ(engine.TableBytes(), Nodes(2000).hashBytes);
    EXPECT_TRUE(engine.Info().threatWin);
    engine.SetOptions(plain);
    engine.Think();
    EXPECT_FALSE(engine.Info().threatWin);
    engine.SetTableBytes(size_t{2} << 20);
    EXPECT_EQ(engine.TableBytes(), size_t{2} << 20);
    engine.Think();
    EXPECT_FALSE(engine.Info().threatWin);

    CAi3Engine built(plain);
    built.SetLimits(Nodes(2000));
    built.SetPosition(FourLadder(4), CELL_BLACK);
    built.Think();
    EXPECT_FALSE(built.Info().threatWin);
}

// A stop raised before Think, by the engine's own flag or by a flag handed
// to WatchStop, ends it after a few nodes with a legal stone, with no other
// limit to end it; a new position lowers the engine's own flag.
TEST(Ai3Engine, StopEndsTheThinkAndANewPositionLowersIt) {
    const Ai3Position position = Ai3Position::FromStones(Stones(kMiddleGame));
    Ai3Limits unlimited = Nodes(0);
    unlimited.timeMs = 0;
    const std::atomic<bool> raised{true};
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "own flag" : "watched flag");
        CAi3Engine engine;
        engine.SetLimits(unlimited);
        engine.SetPosition(position, CELL_WHITE);
        if (own) {
            engine.Stop();
        } else {
            engine.WatchStop(&raised);
        }
        const AiMove move = engine.Think();
        ASSERT_GE(move.nCol, 0);
        EXPECT_EQ(position.At(CellIndex(move.nCol, move.nRow)), CELL_EMPTY);
        EXPECT_LT(engine.Info().nodes, 100 * ai3::kNodesPerCheck);
    }
    CAi3Engine engine;
    engine.SetLimits(Nodes(3000));
    engine.SetPosition(position, CELL_WHITE);
    engine.Stop();
    engine.SetPosition(position, CELL_WHITE);
    engine.Think();
    EXPECT_GT(engine.Info().nodes, 3000 - ai3::kNodesPerCheck);
}

// On 2 and 4 threads sharing the table, at a node budget, the answer is
// still legal, never a refused stone, and the one that solves the position
// when there is one; the budget counts the nodes of every thread.
TEST(Ai3Threads, EveryCountAnswersLegallyWithinTheBudget) {
    constexpr int64_t kBudget = 50000;
    for (const int threads : {2, 4}) {
        for (const RefusalCase& refusal : kRefusals) {
            for (const bool swap : {false, true}) {
                SCOPED_TRACE(std::string(refusal.name) + (swap ? " swapped, " : ", ") +
                             std::to_string(threads) + " threads");
                const int colour = swap ? OppositeColour(refusal.toMove) : refusal.toMove;
                Ai3Position position = Ai3Position::FromStones(Stones(refusal.stones, swap));
                CAi3Engine engine;
                Ai3Limits limits = Nodes(kBudget);
                limits.threads = threads;
                engine.SetLimits(limits);
                engine.SetPosition(position, colour);
                const AiMove move = engine.Think();
                const int cell = CellIndex(move.nCol, move.nRow);
                ASSERT_TRUE(move.nCol >= 0 && position.At(cell) == CELL_EMPTY);
                EXPECT_FALSE(position.IsRefused(cell, colour));
                const std::vector<int> answers = Cells(refusal.answers);
                if (!answers.empty()) {
                    EXPECT_NE(std::find(answers.begin(), answers.end(), cell), answers.end());
                }
                EXPECT_LT(engine.Info().nodes, kBudget + 4 * threads * ai3::kNodesPerCheck);
            }
        }
    }
    // A middle game, where the tree takes most of the budget.
    CAi3Engine engine;
    Ai3Limits limits = Nodes(kBudget);
    limits.threads = 4;
    engine.SetLimits(limits);
    engine.SetPosition(Stones(kMiddleGame), CELL_WHITE);
    const AiMove move = engine.Think();
    ASSERT_GE(move.nCol, 0);
    EXPECT_EQ(Ai3Position::FromStones(Stones(kMiddleGame)).At(CellIndex(move.nCol, move.nRow)),
              CELL_EMPTY);
    EXPECT_GE(engine.Info().nodes, kBudget);
    EXPECT_LT(engine.Info().nodes, kBudget + 16 * ai3::kNodesPerCheck);
}

// Stop, from another thread, ends a search on four threads with no other
// limit: the helpers end with the main search, before Think returns.
TEST(Ai3Threads, StopEndsEveryThread) {
    Ai3Limits unlimited = Nodes(0);
    unlimited.threads = 4;
    CAi3Engine engine;
    engine.SetLimits(unlimited);
    engine.SetPosition(Stones(kMiddleGame), CELL_WHITE);
    AiMove move{-1, -1};
    std::thread thinking([&] { move = engine.Think(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.Stop();
    thinking.join();
    ASSERT_GE(move.nCol, 0);
    EXPECT_GT(engine.Info().depth, 0);
    // The engine goes at once; a helper still running would use its table.
}
}  // namespace

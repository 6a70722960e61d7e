#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ai/Ai3Position.h"
#include "ai/AiPlayer.h"
#include "game/Board.h"
#include "game/Game.h"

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

}  // namespace

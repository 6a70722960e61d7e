#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

#include "ai/Ai3Engine.h"
#include "ai/AiPlayer.h"
#include "rules/Board.h"

// A staircase of closed threes: each four's stone makes the next line's
// three, the last line an open three, so only continuous fours win, one
// more for every step. The lines turn right and left in turn; where their
// stones happen to line up into a three, a defender's stone breaks it.
inline std::vector<Ai3Stone> FourLadder(int steps, int attacker = CELL_BLACK) {
    const int defender = OppositeColour(attacker);
    std::vector<Ai3Stone> stones;
    std::vector<int> lines;
    int x = 2;
    int y = 9;
    for (int step = 0; step < steps; ++step) {
        const bool across = step % 2 == 0;
        const int dx = across ? 1 : 0;
        const int dy = across ? 0 : (step % 4 == 1 ? 1 : -1);
        if (step == 0) {
            stones.push_back({x, y, attacker});
        }
        stones.push_back({x + dx, y + dy, attacker});
        stones.push_back({x + 2 * dx, y + 2 * dy, attacker});
        if (step < steps - 1) {
            stones.push_back({x - dx, y - dy, defender});
        }
        for (int k = -1; k <= 4; ++k) {
            lines.push_back(CellIndex(x + k * dx, y + k * dy));
        }
        x += 3 * dx;
        y += 3 * dy;
    }
    ClearBoard();
    for (const Ai3Stone& s : stones) {
        SetCell(s.col, s.row, s.colour);
    }
    CAiPlayer1 judge(9, 9, CELL_WHITE);
    judge.m_bDoubleThreeMode = 1;
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        const int cx = cell / BOARD_SIZE;
        const int cy = cell % BOARD_SIZE;
        if (g_board[cell] == CELL_EMPTY && judge.IsThreeCell(cx, cy, attacker) &&
            std::find(lines.begin(), lines.end(), cell) == lines.end()) {
            SetCell(cx, cy, defender);
            stones.push_back({cx, cy, defender});
        }
    }
    ClearBoard();
    return stones;
}

// A win by twelve continuous fours and by nothing shorter: from 14,14 the
// lines wind round the board, each a closed three whose four's stone is
// the first of the next line's three, and the twelfth an open three. The
// lines keep two cells apart but where they meet, so that no stone of one
// line helps another's, and the defender's stones (one at the closed end of
// each line) make no four. tests/ai3_test.cpp proves the length by plain
// search.
inline std::vector<Ai3Stone> FourSpiral(int attacker = CELL_BLACK) {
    static constexpr int kSteps[12][2] = {{0, -1}, {-1, 1}, {-1, 0}, {-1, 1},  {-1, 0}, {0, -1},
                                          {1, -1}, {1, 0},  {1, -1}, {-1, -1}, {-1, 0}, {0, -1}};
    const int defender = OppositeColour(attacker);
    std::vector<Ai3Stone> stones = {{14, 14, attacker}};
    int x = 14;
    int y = 14;
    for (size_t step = 0; step < std::size(kSteps); ++step) {
        const int dx = kSteps[step][0];
        const int dy = kSteps[step][1];
        stones.push_back({x + dx, y + dy, attacker});
        stones.push_back({x + 2 * dx, y + 2 * dy, attacker});
        if (step + 1 < std::size(kSteps)) {
            stones.push_back({x - dx, y - dy, defender});
        }
        x += 3 * dx;
        y += 3 * dy;
    }
    return stones;
}

#pragma once

#include <cstdint>

#include "rules/Board.h"

// The three cells of white and of black on g_board, as CAiPlayer1's
// HasDoubleThree counts them, kept from one question to the next. A stone
// changes the three cells only along its own four lines, so a question
// compares g_board with the board of the last answer and counts again only
// the cells within four steps of each cell that changed; a board that
// changed in many cells is counted afresh.
class CThreeCells {
public:
    // The number of empty cells of g_board that are three cells for
    // nColour (CELL_WHITE or CELL_BLACK).
    int Count(int nColour);

private:
    static constexpr int kPad = 4;
    static constexpr int kStride = BOARD_SIZE + 2 * kPad;
    static constexpr int kMaxFollowed = 8;

    static int Pad(int nCell) {
        return (nCell / BOARD_SIZE + kPad) * kStride + nCell % BOARD_SIZE + kPad;
    }
    void Recount();
    void Follow(int nCell, unsigned char nNew);
    // The window sum in double-three mode of the empty cell at nPad.
    int32_t ThreeSum(const uint8_t* cells, int nPad) const;

    bool m_bCounted = false;
    // The window sums of the three rows, set at the first count.
    const int32_t* m_weights = nullptr;
    // g_board as last counted, and the same normalized for white and for
    // black (NormalizeWindow's codes) inside a border of off-board cells.
    unsigned char m_board[BOARD_CELLS] = {};
    uint8_t m_cell[2][kStride * kStride] = {};
    int m_nThree[2] = {};
};

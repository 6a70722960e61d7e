/*
 * Defines the single board array that its users share, and the operations that go through all of
 * it.
 */
#include "rules/Board.h"

#include <algorithm>
#include <iterator>

unsigned char g_board[BOARD_CELLS];

void ClearBoard() {
    std::fill(std::begin(g_board), std::end(g_board), CELL_EMPTY);
}

bool BoardHasEmptyCell() {
    return std::find(std::begin(g_board), std::end(g_board), CELL_EMPTY) != std::end(g_board);
}

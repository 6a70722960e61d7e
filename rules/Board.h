#pragma once

#include <cstdint>

// The position lives in one array that the game flow and both computer players
// read and write directly. Cell (column, row) is byte column * 19 + row: the
// board is stored column after column, each column top to bottom. Only
// CELL_EMPTY, CELL_WHITE and CELL_BLACK are ever stored; GetCell answers
// CELL_OFFBOARD for coordinates outside 0..18, so a line that runs off the
// board meets a code that equals no colour. A colour is always the cell code
// of its stone.

inline constexpr int BOARD_SIZE = 19;
inline constexpr int BOARD_CELLS = BOARD_SIZE * BOARD_SIZE;

enum CellCode : int {
    CELL_EMPTY = 0,
    CELL_WHITE = 1,
    CELL_BLACK = 2,
    CELL_OFFBOARD = 3,
};

extern unsigned char g_board[BOARD_CELLS];

inline constexpr int CellIndex(int x, int y) {
    return x * BOARD_SIZE + y;
}

inline constexpr bool IsOnBoard(int x, int y) {
    return x >= 0 && x < BOARD_SIZE && y >= 0 && y < BOARD_SIZE;
}

inline int GetCell(int x, int y) {
    if (!IsOnBoard(x, y)) {
        return CELL_OFFBOARD;
    }
    return g_board[CellIndex(x, y)];
}

inline void SetCell(int x, int y, int code) {
    g_board[CellIndex(x, y)] = static_cast<unsigned char>(code);
}

// The opposite of white is black; the opposite of every other value is white.
inline constexpr int OppositeColour(int colour) {
    return colour == CELL_WHITE ? CELL_BLACK : CELL_WHITE;
}

void ClearBoard();
bool BoardHasEmptyCell();

struct MoveRecord {
    int32_t nCol;
    int32_t nRow;
    uint8_t nPrev;  // what the cell held before the stone; in play always CELL_EMPTY
};

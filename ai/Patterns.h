#pragma once

#include <cstdint>

// A direction on the board: column step and row step.
struct Direction {
    int nColStep;
    int nRowStep;
};

// The eight directions of the line scan, in the order they are tried.
extern const Direction kScanDirections[8];

// The four directions of the window scoring; with their opposites, which a
// window covers on its other side, they are the four lines through a cell.
extern const Direction kWindowDirections[4];

// One line pattern type of "A.I 2": whose stones (own or opponent), the run
// length, whether the cell before the run must be empty, and how many stones
// of the same colour must follow right behind the gap. The type's index is
// its priority.
struct LinePatternType {
    int bOwn;
    int nLength;
    int bOpen;
    int nExtra;
};

inline constexpr int kLinePatternTypeCount = 20;
extern const LinePatternType kLinePatternTypes[kLinePatternTypeCount];

// One nine-cell window pattern of "A.I 1", positions +4 .. -4 along a
// direction with the examined cell in the middle. Cell values: 0 empty,
// 1 a stone of the tested colour, 2 anything. The table ends with a row of
// -1 in every place.
struct WindowPattern {
    int32_t cells[9];
    int32_t nWeight;
};

inline constexpr int WINDOW_EMPTY = 0;
inline constexpr int WINDOW_STONE = 1;
inline constexpr int WINDOW_ANY = 2;
inline constexpr int kWindowPatternCount = 37;
extern const WindowPattern g_windowPatterns[kWindowPatternCount + 1];

// Rows 5 to 8: the three-patterns of the double-three test.
inline constexpr int kFirstThreeRow = 5;
inline constexpr int kLastThreeRow = 8;

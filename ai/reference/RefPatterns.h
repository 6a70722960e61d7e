#pragma once

#include <cstdint>

// A direction on the board: column step and row step.
struct RefDirection {
    int nColStep;
    int nRowStep;
};

// The eight directions of the line scan, in the order they are tried.
extern const RefDirection kRefScanDirections[8];

// The four directions of the window scoring; with their opposites, which a
// window covers on its other side, they are the four lines through a cell.
extern const RefDirection kRefWindowDirections[4];

// One line pattern type of "A.I 2": whose stones (own or opponent), the run
// length, whether the cell before the run must be empty, and how many stones
// of the same colour must follow right behind the gap. The type's index is
// its priority.
struct RefLinePatternType {
    int bOwn;
    int nLength;
    int bOpen;
    int nExtra;
};

inline constexpr int kRefLinePatternTypeCount = 20;
extern const RefLinePatternType kRefLinePatternTypes[kRefLinePatternTypeCount];

// One nine-cell window pattern of "A.I 1", positions +4 .. -4 along a
// direction with the examined cell in the middle. Cell values: 0 empty,
// 1 a stone of the tested colour, 2 anything. The table ends with a row of
// -1 in every place.
struct RefWindowPattern {
    int32_t cells[9];
    int32_t nWeight;
};

inline constexpr int REF_WINDOW_EMPTY = 0;
inline constexpr int REF_WINDOW_STONE = 1;
inline constexpr int REF_WINDOW_ANY = 2;
inline constexpr int kRefWindowPatternCount = 37;
extern const RefWindowPattern g_refWindowPatterns[kRefWindowPatternCount + 1];

// Rows 5 to 8: the three-patterns of the double-three test.
inline constexpr int kRefFirstThreeRow = 5;
inline constexpr int kRefLastThreeRow = 8;

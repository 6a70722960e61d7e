#pragma once

#include <cstdint>

// The shapes of the pattern tables. The straight players and the fast ones
// each keep a table of their own in these shapes (RefPatterns.h, and
// ai/Patterns.h), so that either table checks the other.

// A direction on the board: column step and row step.
struct Direction {
    int nColStep;
    int nRowStep;
};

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

// One nine-cell window pattern of "A.I 1", positions +4 .. -4 along a
// direction with the examined cell in the middle. Cell values: 0 empty,
// 1 a stone of the tested colour, 2 anything. A table ends with a row of -1
// in every place.
struct WindowPattern {
    int32_t cells[9];
    int32_t nWeight;
};

inline constexpr int WINDOW_EMPTY = 0;
inline constexpr int WINDOW_STONE = 1;
inline constexpr int WINDOW_ANY = 2;

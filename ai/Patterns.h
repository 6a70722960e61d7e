#pragma once

#include "ai/reference/PatternTypes.h"

// The fast players' pattern tables, from which ai/LineTables.h derives its
// lookups.

// The eight directions of the line scan, in the order they are tried.
extern const Direction kScanDirections[8];

// The four directions of the window scoring; with their opposites, which a
// window covers on its other side, they are the four lines through a cell.
extern const Direction kWindowDirections[4];

inline constexpr int kLinePatternTypeCount = 20;
extern const LinePatternType kLinePatternTypes[kLinePatternTypeCount];

inline constexpr int kWindowPatternCount = 37;
extern const WindowPattern g_windowPatterns[kWindowPatternCount + 1];

// Rows 5 to 8: the three-patterns of the double-three test.
inline constexpr int kFirstThreeRow = 5;
inline constexpr int kLastThreeRow = 8;

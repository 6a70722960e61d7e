#pragma once

#include "ai/reference/PatternTypes.h"

// The straight players' own pattern tables.

// The eight directions of the line scan, in the order they are tried.
extern const Direction kRefScanDirections[8];

// The four directions of the window scoring; with their opposites, which a
// window covers on its other side, they are the four lines through a cell.
extern const Direction kRefWindowDirections[4];

inline constexpr int kRefLinePatternTypeCount = 20;
extern const LinePatternType kRefLinePatternTypes[kRefLinePatternTypeCount];

inline constexpr int kRefWindowPatternCount = 37;
extern const WindowPattern g_refWindowPatterns[kRefWindowPatternCount + 1];

// Rows 5 to 8: the three-patterns of the double-three test.
inline constexpr int kRefFirstThreeRow = 5;
inline constexpr int kRefLastThreeRow = 8;

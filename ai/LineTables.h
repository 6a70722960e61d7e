#pragma once

#include <cstdint>

// Tables derived once from the pattern tables of Patterns.h, so that the
// players look a whole window up instead of comparing it cell by cell. The
// gap starts come from StartsGap (LineTables.cpp), which restates ScanLine
// and AddIfRoom on the six cells of one window; the window sums come from
// adding each row's weight to every window that the row matches. Neither
// runs the straight players' code: ai_diff_test holds the window sums
// against CRefAiPlayer1::MatchWindow for every window, and the gap starts
// against the straight players' scans on random positions and whole games.

// "A.I 2": six cells along a scan direction, from the cell before a start
// stone to four cells past it, two bits each, the cell before the start in
// bits 0-1. Cell codes relative to the player: 0 empty, 1 the player's
// stone, 2 the opponent's, 3 off the board. These six cells are all that
// ScanLine and AddIfRoom read for one start stone and direction.
inline constexpr int kGapWindowCodes = 1 << 12;
inline constexpr int REL_EMPTY = 0;
inline constexpr int REL_OWN = 1;
inline constexpr int REL_OTHER = 2;
inline constexpr int REL_OFFBOARD = 3;

// "A.I 1": the eight cells of a nine-cell window without its centre (which
// is always read as empty), normalized (0 empty, 1 a stone of the tested
// colour, 2 anything else), as a base-3 number whose lowest digit is the
// cell at +4 and whose highest is the cell at -4.
inline constexpr int kWindowCodes = 6561;

struct LineTables {
    // Bit t set: a stone at the window's second cell starts a gap of line
    // pattern type t in the window's direction, with room for five.
    uint32_t gapTypes[kGapWindowCodes];
    // MatchWindow of the window in scoring mode and in double-three mode.
    int32_t windowScore[kWindowCodes];
    int32_t windowThree[kWindowCodes];
    // Every window row needs a stone of the tested colour, so a cell with
    // no such stone within four steps on its lines scores 0.
    bool bRowsNeedStone;
};

const LineTables& GetLineTables();

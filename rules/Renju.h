#pragma once

#include "rules/Board.h"

// Renju's forbidden stones of black, as tournaments judge them: a black
// stone that makes an overline (six or more), two fours, or two threes is
// forbidden, unless it also makes exactly five. A four is a line through the
// stone that one more black stone turns into exactly five; a straight four
// (both ends make five) is one four, while two fives to make on one line
// apart (X.XXX.X) are two. A three is a line that one more black stone turns
// into a straight four, where that stone is not itself forbidden: the test
// is recursive, and so a three whose only completion is forbidden is no
// three.
enum class RenjuForbidden { none, doubleThree, doubleFour, overline };

// Whether a black stone on the empty cell (x, y) of the board (g_board's
// layout and codes) would be forbidden. The board is changed while the test
// runs and left as it was.
RenjuForbidden BlackStoneForbidden(unsigned char* board, int x, int y);

// The fours and threes a black stone on (x, y) would make, counted as the
// forbidden test counts them; for callers that show why a stone was
// refused, or search with them.
struct RenjuShape {
    bool five = false;      // exactly five on some line
    bool overline = false;  // six or more on some line
    int fours = 0;
    int threes = 0;
};
RenjuShape BlackStoneShape(unsigned char* board, int x, int y);

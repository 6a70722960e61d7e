/*
 * Counts, for white and for black, the empty cells whose four line windows add up to exactly
 * kThreeWeight, and keeps both counts as the board changes. Count compares the global board with a
 * snapshot: the first call and large differences go to Recount, small ones go cell by cell to
 * Follow. Snapshot, normalized cells and counts must move together, because Follow derives each
 * new count from the old state.
 */
#include "ai/ThreeCells.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ai/LineTables.h"
#include "ai/Patterns.h"
#include "ai/reference/RefAiPlayer.h"

namespace {

// The place value in a window code of the cell j steps from the centre
// (j from -4 to 4, not 0): +4 is the lowest digit, -4 the highest.
constexpr int kPlace[9] = {2187, 729, 243, 81, 0, 27, 9, 3, 1};

uint8_t Normal(unsigned char nCode, int nColour) {
    if (nCode == CELL_EMPTY) {
        return WINDOW_EMPTY;
    }
    return nCode == nColour ? WINDOW_STONE : WINDOW_ANY;
}

int ColourOf(int nSide) {
    return nSide == 0 ? CELL_WHITE : CELL_BLACK;
}

}  // namespace

int CThreeCells::Count(int nColour) {
    if (!m_bCounted) {
        Recount();
    } else if (std::memcmp(m_board, g_board, BOARD_CELLS) != 0) {
        int changed[kMaxFollowed];
        int nChanged = 0;
        // Eight cells at a time; only a word that differs is looked into.
        for (int c = 0; c < BOARD_CELLS && nChanged >= 0; c += 8) {
            // The unequal start values send a tail shorter than eight cells to the cell-by-cell
            // comparison, since no full word can be loaded there.
            uint64_t was = 0;
            uint64_t now = 1;
            if (c + 8 <= BOARD_CELLS) {
                std::memcpy(&was, m_board + c, 8);
                std::memcpy(&now, g_board + c, 8);
            }
            for (int i = 0; was != now && i < 8 && c + i < BOARD_CELLS; ++i) {
                if (m_board[c + i] == g_board[c + i]) {
                    continue;
                }
                // One difference more than the array holds sets nChanged to -1, which ends both
                // loops, selects Recount and keeps the Follow loop from running.
                if (nChanged == kMaxFollowed) {
                    nChanged = -1;
                    break;
                }
                changed[nChanged++] = c + i;
            }
        }
        if (nChanged < 0) {
            Recount();
        }
        for (int i = 0; i < nChanged; ++i) {
            Follow(changed[i], g_board[changed[i]]);
        }
    }
    return m_nThree[nColour == CELL_BLACK ? 1 : 0];
}

int32_t CThreeCells::ThreeSum(const uint8_t* cells, int nPad) const {
    const int32_t* weights = m_weights;
    int32_t nTotal = 0;
    const uint8_t* e = &cells[nPad];
    for (const Direction& d : kWindowDirections) {
        const int s = d.nColStep * kStride + d.nRowStep;
        // The centre is left out, so the sum does not depend on what the cell itself holds.
        const int code = e[4 * s] + 3 * e[3 * s] + 9 * e[2 * s] + 27 * e[s] + 81 * e[-s] +
                         243 * e[-2 * s] + 729 * e[-3 * s] + 2187 * e[-4 * s];
        nTotal += weights[code];
    }
    return nTotal;
}

void CThreeCells::Recount() {
    m_weights = GetLineTables().windowThree;
    std::memcpy(m_board, g_board, BOARD_CELLS);
    for (int side = 0; side < 2; ++side) {
        uint8_t* cells = m_cell[side];
        // The border gets the same value as a stone of the other colour, so windows can run past
        // the edge without a bounds check.
        std::fill(cells, cells + kStride * kStride, uint8_t{WINDOW_ANY});
        for (int c = 0; c < BOARD_CELLS; ++c) {
            cells[Pad(c)] = Normal(m_board[c], ColourOf(side));
        }
        int n = 0;
        for (int c = 0; c < BOARD_CELLS; ++c) {
            if (m_board[c] == CELL_EMPTY && ThreeSum(cells, Pad(c)) == kThreeWeight) {
                ++n;
            }
        }
        m_nThree[side] = n;
    }
    m_bCounted = true;
}

void CThreeCells::Follow(int nCell, unsigned char nNew) {
    const int x = Pad(nCell);
    for (int side = 0; side < 2; ++side) {
        uint8_t* cells = m_cell[side];
        const int nOld = cells[x];
        const int nNow = Normal(nNew, ColourOf(side));
        if (nOld == nNow) {
            continue;
        }
        int& n = m_nThree[side];
        // The cell itself: its own windows leave out their centre.
        if ((nOld == WINDOW_EMPTY) != (nNow == WINDOW_EMPTY) &&
            ThreeSum(cells, x) == kThreeWeight) {
            // One sum serves for before and after, as the cell's own value is not part of it.
            // Emptied, the cell starts to count; filled, it stops.
            n += nNow == WINDOW_EMPTY ? 1 : -1;
        }
        // The empty cells whose window along one line holds the cell: only
        // that window's term of their sum changes.
        const int32_t* weights = m_weights;
        for (const Direction& d : kWindowDirections) {
            const int s = d.nColStep * kStride + d.nRowStep;
            for (int k = -4; k <= 4; ++k) {
                // Two cells share at most one line, so each neighbour is met once per side and a
                // single window term changes.
                const int e = x + k * s;
                if (k == 0 || cells[e] != WINDOW_EMPTY) {
                    continue;
                }
                const uint8_t* w = &cells[e];
                const int code = w[4 * s] + 3 * w[3 * s] + 9 * w[2 * s] + 27 * w[s] + 81 * w[-s] +
                                 243 * w[-2 * s] + 729 * w[-3 * s] + 2187 * w[-4 * s];
                // The changed cell lies -k steps from this one.
                const int nAfter = code + (nNow - nOld) * kPlace[4 - k];
                // Equal weights leave the sum as it was, which saves adding up all four windows.
                if (weights[code] == weights[nAfter]) {
                    continue;
                }
                const int32_t nBefore = ThreeSum(cells, e);
                const int32_t nSumAfter = nBefore - weights[code] + weights[nAfter];
                n += (nSumAfter == kThreeWeight) - (nBefore == kThreeWeight);
            }
        }
        // Written only after the loops, which need the old value in every window code they read.
        cells[x] = static_cast<uint8_t>(nNow);
    }
    m_board[nCell] = nNew;
}

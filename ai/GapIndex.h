#pragma once

#include <cstdint>
#include <utility>

#include "ai/LineTables.h"
#include "ai/Patterns.h"
#include "rules/Board.h"

// Every gap of the twenty line patterns on one position, as "A.I 2" sees it,
// and what a single changed cell does to them.
//
// Load copies g_board once, relative to the player (own stones, the
// opponent's). For every cell S and scan direction d it keeps the code of the
// six cells S - d .. S + 4d, the only cells that decide whether a stone at S
// starts a gap in direction d; the table of LineTables turns a code into the
// set of types found. From these it counts, for every cell and type, how many
// (start, direction) pairs find the cell as a gap of that type, and keeps
// totals over the board: the cells that are a gap at all, the cells that are
// a gap of two different urgent types (the double threat), and the cells of
// each type.
//
// A changed cell P can alter only the pairs whose six cells include P:
// starts P + d .. P - 4d for each of the eight directions, and of those only
// the ones that start at a stone (or at P itself, when it becomes one).
// After() replays just those pairs against the counts, reads the totals and
// undoes its changes, so the index always describes the loaded position.
class CGapIndex {
public:
    struct Summary {
        int nGapCells;  // distinct gap cells: the length of a scan's list
        bool bThreat;   // a cell is the gap of two different types below 10
        int nBestType;  // the most urgent type found; kLinePatternTypeCount when none
    };

    // False, and no index, when g_board holds a code other than empty,
    // white and black, or nOwnColour is neither colour.
    bool Load(int nOwnColour);

    // The relative code of a colour for After and ApplyTrial.
    int RelOf(int nColour) const;

    const Summary& Base() const { return m_base; }

    // The summary of the position with cell (nCol, nRow), on the board,
    // changed to the relative code nRel.
    Summary After(int nCol, int nRow, int nRel);

    // Changes one cell, on the board, for ForEachGap until UndoTrial; the
    // counts and Base() keep describing the loaded position.
    void ApplyTrial(int nCol, int nRow, int nRel);
    void UndoTrial();

    // Calls f(type, cell index) for every gap in the order of a full scan:
    // types 0 to 19, for each type the start stones column by column and row
    // by row, for each stone the eight scan directions in order.
    template <class F>
    void ForEachGap(F&& f) const;

private:
    static constexpr int kPad = 5;
    static constexpr int kStride = BOARD_SIZE + 2 * kPad;
    static int Pad(int nCol, int nRow) { return (nCol + kPad) * kStride + nRow + kPad; }
    static int PadStep(int nDir) {
        return kScanDirections[nDir].nColStep * kStride + kScanDirections[nDir].nRowStep;
    }

    // The gap window code of the start at padded index nPad, read from m_rel.
    uint16_t CodeAt(int nPad, int nDir) const;
    // Only for a cell that holds a stone.
    uint32_t TypesAt(int nCell, int nDir) const { return m_tables->gapTypes[m_code[nCell][nDir]]; }

    bool LoadCells();
    void CountGaps();
    void Summarise();

    // What one change of a cell did to the counts, to be taken back: each of
    // the 48 pairs through the cell changes at most the types of one run
    // length, four types of a side.
    struct Changes {
        struct Change {
            uint16_t nCell;
            uint8_t nType;
            int8_t nDelta;
        };
        struct Touched {
            uint16_t nCell;
            uint32_t oldMask;
        };
        Change changes[8 * 6 * 8];
        Touched touched[8 * 6 * 8];
        int nChanges = 0;
        int nTouched = 0;
    };
    std::pair<uint32_t, uint32_t> PairTypes(int pad, int start, int d, int j, int oldRel,
                                            int nRel) const;
    void ApplyChange(int nCol, int nRow, int nRel, Changes& out);

    const LineTables* m_tables = nullptr;
    int m_nOwn = CELL_BLACK;
    int m_nOther = CELL_WHITE;
    uint8_t m_rel[kStride * kStride];
    // The gap window code of every (start, direction) whose start holds a
    // stone; the codes of other cells are stale and never read.
    uint16_t m_code[BOARD_CELLS][8];
    uint8_t m_count[BOARD_CELLS][kLinePatternTypeCount];
    uint32_t m_mask[BOARD_CELLS];  // bit t: m_count[cell][t] > 0
    int m_typeCells[kLinePatternTypeCount];
    int m_nThreatCells = 0;
    Summary m_base{};

    uint32_t m_stamp[BOARD_CELLS];
    uint32_t m_nEpoch = 0;

    // The trial of ApplyTrial: its cell and what it replaced.
    int m_nTrialPad = -1;
    uint8_t m_trialRel = 0;
    int m_nTrialCodes = 0;
    struct SavedCode {
        uint16_t nCell;
        uint8_t nDir;
        uint16_t code;
    };
    SavedCode m_trialCodes[8 * 6];
};

template <class F>
void CGapIndex::ForEachGap(F&& f) const {
    // Start stones of each side in scan order, with the union of their types.
    uint16_t stones[2][BOARD_CELLS];
    uint32_t types[2][BOARD_CELLS];
    int nStones[2] = {0, 0};
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            const int rel = m_rel[Pad(c, r)];
            if (rel != REL_OWN && rel != REL_OTHER) {
                continue;
            }
            const int cell = CellIndex(c, r);
            uint32_t any = 0;
            for (int d = 0; d < 8; ++d) {
                any |= TypesAt(cell, d);
            }
            if (any) {
                const int side = rel - REL_OWN;
                stones[side][nStones[side]] = static_cast<uint16_t>(cell);
                types[side][nStones[side]] = any;
                ++nStones[side];
            }
        }
    }
    for (int t = 0; t < kLinePatternTypeCount; ++t) {
        const LinePatternType& type = kLinePatternTypes[t];
        const int side = type.bOwn ? 0 : 1;
        const uint32_t bit = 1u << t;
        for (int i = 0; i < nStones[side]; ++i) {
            if (!(types[side][i] & bit)) {
                continue;
            }
            const int cell = stones[side][i];
            for (int d = 0; d < 8; ++d) {
                if (TypesAt(cell, d) & bit) {
                    const Direction& dir = kScanDirections[d];
                    f(t, cell + type.nLength * (dir.nColStep * BOARD_SIZE + dir.nRowStep));
                }
            }
        }
    }
}

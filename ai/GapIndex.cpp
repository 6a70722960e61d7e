/*
 * Builds the gap counts of one board position and answers questions about it. Load goes in stages,
 * each relying on the one before: relative cells, window codes, counts and masks per cell, then
 * totals over the board. After edits counts and masks through ApplyChange, reads the new totals
 * and puts everything back, while cells and codes stay untouched. ApplyTrial works the other way
 * round, editing cells and codes and leaving the counts alone, so UndoTrial has to run before
 * After is asked again.
 */
#include "ai/GapIndex.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr uint32_t kUrgentTypes = (1u << 10) - 1;

// Two or more urgent types.
bool IsThreatMask(uint32_t mask) {
    // Clearing the lowest set bit leaves something only if a second one was set: types 3 and 7
    // give 136 & 135 = 128, type 3 alone gives 8 & 7 = 0. Bits 10 and up are dropped first and
    // cannot make a threat.
    const uint32_t urgent = mask & kUrgentTypes;
    return (urgent & (urgent - 1)) != 0;
}

bool IsStone(int nRel) {
    return nRel == REL_OWN || nRel == REL_OTHER;
}

// The unpadded counterpart of PadStep. Cell indices have no border to catch an overrun, so it is
// only followed to cells already known to be on the board.
int CellStep(int nDir) {
    return kScanDirections[nDir].nColStep * BOARD_SIZE + kScanDirections[nDir].nRowStep;
}

// The first type that some cell has, kLinePatternTypeCount when none.
int FirstType(const int* typeCells) {
    for (int t = 0; t < kLinePatternTypeCount; ++t) {
        if (typeCells[t] > 0) {
            return t;
        }
    }
    return kLinePatternTypeCount;
}

}  // namespace

uint16_t CGapIndex::CodeAt(int nPad, int nDir) const {
    // The window reaches at most four cells past a start on the board, which the border of kPad
    // cells covers. Own stones on the start and the next cell, with the rest empty, give 1 << 2 |
    // 1 << 4 = 20.
    const int s = PadStep(nDir);
    const uint8_t* start = &m_rel[nPad];
    return static_cast<uint16_t>(start[-s] | start[0] << 2 | start[s] << 4 | start[2 * s] << 6 |
                                 start[3 * s] << 8 | start[4 * s] << 10);
}

int CGapIndex::RelOf(int nColour) const {
    if (nColour == m_nOwn) {
        return REL_OWN;
    }
    if (nColour == m_nOther) {
        return REL_OTHER;
    }
    return nColour == CELL_EMPTY ? REL_EMPTY : REL_OFFBOARD;
}

bool CGapIndex::LoadCells() {
    std::memset(m_rel, REL_OFFBOARD, sizeof m_rel);
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            const int v = g_board[CellIndex(c, r)];
            if (v > CELL_BLACK) {
                return false;
            }
            m_rel[Pad(c, r)] = static_cast<uint8_t>(RelOf(v));
        }
    }
    // A second pass, because a window reads cells on both sides of its start and needs m_rel
    // complete.
    for (int c = 0; c < BOARD_SIZE; ++c) {
        for (int r = 0; r < BOARD_SIZE; ++r) {
            if (g_board[CellIndex(c, r)] == CELL_EMPTY) {
                continue;
            }
            for (int d = 0; d < 8; ++d) {
                m_code[CellIndex(c, r)][d] = CodeAt(Pad(c, r), d);
            }
        }
    }
    return true;
}

void CGapIndex::CountGaps() {
    std::memset(m_count, 0, sizeof m_count);
    std::memset(m_mask, 0, sizeof m_mask);
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        if (g_board[cell] == CELL_EMPTY) {
            continue;  // only stones start gaps
        }
        for (int d = 0; d < 8; ++d) {
            for (uint32_t found = TypesAt(cell, d); found; found &= found - 1) {
                const int t = std::countr_zero(found);
                // A type is found only if the cell nLength steps past the start is empty, so the
                // gap is on the board. Each direction offers one possible start per gap and type,
                // so a count never exceeds 8.
                const int gap = cell + kLinePatternTypes[t].nLength * CellStep(d);
                if (m_count[gap][t]++ == 0) {
                    m_mask[gap] |= 1u << t;
                }
            }
        }
    }
}

void CGapIndex::Summarise() {
    std::memset(m_typeCells, 0, sizeof m_typeCells);
    m_base = Summary{0, false, kLinePatternTypeCount};
    m_nThreatCells = 0;
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        const uint32_t mask = m_mask[cell];
        if (!mask) {
            continue;
        }
        ++m_base.nGapCells;
        m_nThreatCells += IsThreatMask(mask);
        // Counts cells, not pairs: a cell adds one to a type however many starts find it.
        for (uint32_t m = mask; m; m &= m - 1) {
            ++m_typeCells[std::countr_zero(m)];
        }
    }
    m_base.bThreat = m_nThreatCells > 0;
    m_base.nBestType = FirstType(m_typeCells);
}

bool CGapIndex::Load(int nOwnColour) {
    if (nOwnColour != CELL_WHITE && nOwnColour != CELL_BLACK) {
        return false;
    }
    m_tables = &GetLineTables();
    // Both colours must be set before LoadCells, which translates the board through RelOf.
    m_nOwn = nOwnColour;
    m_nOther = OppositeColour(nOwnColour);
    if (!LoadCells()) {
        return false;
    }
    // ApplyChange raises the epoch before comparing stamps, so zeroed stamps match no change.
    std::memset(m_stamp, 0, sizeof m_stamp);
    m_nEpoch = 0;
    m_nTrialPad = -1;
    CountGaps();
    Summarise();
    return true;
}

// The gap types that the pair starting at `start` along the direction has
// before and after the cell j steps from its start becomes nRel.
std::pair<uint32_t, uint32_t> CGapIndex::PairTypes(int pad, int start, int d, int j, int oldRel,
                                                   int nRel) const {
    uint32_t oldTypes = 0;
    uint32_t newTypes = 0;
    if (j == 0) {
        // The changed cell as a start: only a stone starts a gap.
        if (IsStone(oldRel)) {
            oldTypes = TypesAt(start, d);
        }
        if (IsStone(nRel)) {
            // m_code may be stale here, since the cell need not have held a stone. The window is
            // read from m_rel instead, which still has the old value, so bits 2-3 are replaced.
            const uint32_t code = (CodeAt(pad, d) & ~(3u << 2)) | static_cast<uint32_t>(nRel) << 2;
            newTypes = m_tables->gapTypes[code];
        }
    } else {
        // The changed cell is number j + 1 of the window: j = -1 gives shift 0, j = 4 gives shift
        // 10. The stored code is valid because ApplyChange has checked that the start holds a
        // stone.
        const int shift = 2 * (j + 1);
        const uint32_t oldCode = m_code[start][d];
        const uint32_t newCode = (oldCode & ~(3u << shift)) | static_cast<uint32_t>(nRel) << shift;
        oldTypes = m_tables->gapTypes[oldCode];
        newTypes = m_tables->gapTypes[newCode];
    }
    return {oldTypes, newTypes};
}

// Applies to the counts and masks what the cell's change does to every pair
// through it, noting each change and each cell's mask before it.
void CGapIndex::ApplyChange(int nCol, int nRow, int nRel, Changes& out) {
    const int pad = Pad(nCol, nRow);
    const int oldRel = m_rel[pad];
    const int cell = CellIndex(nCol, nRow);
    // A new epoch outdates every stamp at once, without clearing the array for each change.
    ++m_nEpoch;
    for (int d = 0; d < 8; ++d) {
        const int step = CellStep(d);
        const int padStep = PadStep(d);
        // j is the changed cell's offset from the start, so the start lies j steps back from it.
        // The values -1 to 4 in eight directions reach each pair through the cell exactly once.
        for (int j = -1; j <= 4; ++j) {
            // The border reads as off the board, which is no stone.
            if (j != 0 && !IsStone(m_rel[pad - j * padStep])) {
                continue;
            }
            const int start = cell - j * step;
            const auto [oldTypes, newTypes] = PairTypes(pad, start, d, j, oldRel, nRel);
            // The exclusive or keeps only the types that appear or vanish; those found both before
            // and after need no update.
            for (uint32_t diff = oldTypes ^ newTypes; diff; diff &= diff - 1) {
                const int t = std::countr_zero(diff);
                const int gap = start + kLinePatternTypes[t].nLength * step;
                // The mask is saved on the first touch only; after that, another pair may already
                // have altered it.
                if (m_stamp[gap] != m_nEpoch) {
                    m_stamp[gap] = m_nEpoch;
                    out.touched[out.nTouched++] = {static_cast<uint16_t>(gap), m_mask[gap]};
                }
                const uint32_t bit = 1u << t;
                const bool added = (newTypes & bit) != 0;
                // The mask bit flips only when a count leaves or reaches zero. If two pairs find
                // the gap and one is lost, the count goes from 2 to 1 and the bit stays.
                if (added ? m_count[gap][t]++ == 0 : --m_count[gap][t] == 0) {
                    m_mask[gap] ^= bit;
                }
                out.changes[out.nChanges++] = {static_cast<uint16_t>(gap), static_cast<uint8_t>(t),
                                               static_cast<int8_t>(added ? 1 : -1)};
            }
        }
    }
}

CGapIndex::Summary CGapIndex::After(int nCol, int nRow, int nRel) {
    if (m_rel[Pad(nCol, nRow)] == nRel) {
        return m_base;
    }
    Changes changes;
    ApplyChange(nCol, nRow, nRel, changes);

    // The totals after the change, while the counts and masks go back.
    Summary after = m_base;
    int typeCells[kLinePatternTypeCount];
    std::memcpy(typeCells, m_typeCells, sizeof typeCells);
    int nThreatCells = m_nThreatCells;
    for (int i = 0; i < changes.nTouched; ++i) {
        // Each touched cell is listed once with its loaded mask, so comparing that with the final
        // mask gives the net effect, and the mask can be restored in the same pass.
        const uint32_t oldMask = changes.touched[i].oldMask;
        const uint32_t newMask = m_mask[changes.touched[i].nCell];
        after.nGapCells += (newMask != 0) - (oldMask != 0);
        nThreatCells += IsThreatMask(newMask) - IsThreatMask(oldMask);
        for (uint32_t m = oldMask & ~newMask; m; m &= m - 1) {
            --typeCells[std::countr_zero(m)];
        }
        for (uint32_t m = newMask & ~oldMask; m; m &= m - 1) {
            ++typeCells[std::countr_zero(m)];
        }
        m_mask[changes.touched[i].nCell] = oldMask;
    }
    // Every recorded step is subtracted again, so the order does not matter.
    for (int i = 0; i < changes.nChanges; ++i) {
        m_count[changes.changes[i].nCell][changes.changes[i].nType] -= changes.changes[i].nDelta;
    }
    after.bThreat = nThreatCells > 0;
    after.nBestType = FirstType(typeCells);
    return after;
}

void CGapIndex::ApplyTrial(int nCol, int nRow, int nRel) {
    // There is room for one trial: a second one before UndoTrial would overwrite the saved cell
    // and codes.
    m_nTrialPad = Pad(nCol, nRow);
    m_trialRel = m_rel[m_nTrialPad];
    m_rel[m_nTrialPad] = static_cast<uint8_t>(nRel);
    m_nTrialCodes = 0;
    const int trialCell = CellIndex(nCol, nRow);
    for (int d = 0; d < 8; ++d) {
        m_trialCodes[m_nTrialCodes++] = {static_cast<uint16_t>(trialCell), static_cast<uint8_t>(d),
                                         m_code[trialCell][d]};
        // CodeAt already sees the new value in m_rel. For a cell that is no stone the code may
        // stay stale, as ForEachGap skips the cell.
        if (IsStone(nRel)) {
            m_code[trialCell][d] = CodeAt(m_nTrialPad, d);
        }
        for (int j = -1; j <= 4; ++j) {
            if (j == 0 || !IsStone(m_rel[m_nTrialPad - j * PadStep(d)])) {
                continue;
            }
            const int start = trialCell - j * CellStep(d);
            const int shift = 2 * (j + 1);
            const uint16_t oldCode = m_code[start][d];
            m_trialCodes[m_nTrialCodes++] = {static_cast<uint16_t>(start), static_cast<uint8_t>(d),
                                             oldCode};
            // Only the two bits of the trial cell change: an opponent's stone at j = 3 puts 2 into
            // bits 8-9.
            m_code[start][d] = static_cast<uint16_t>((oldCode & ~(3u << shift)) |
                                                     static_cast<uint32_t>(nRel) << shift);
        }
    }
}

void CGapIndex::UndoTrial() {
    // A negative pad means no trial is in place, so a repeated call does nothing.
    if (m_nTrialPad < 0) {
        return;
    }
    for (int i = m_nTrialCodes - 1; i >= 0; --i) {
        m_code[m_trialCodes[i].nCell][m_trialCodes[i].nDir] = m_trialCodes[i].code;
    }
    m_rel[m_nTrialPad] = m_trialRel;
    m_nTrialPad = -1;
    m_nTrialCodes = 0;
}

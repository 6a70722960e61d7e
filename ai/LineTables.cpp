#include "ai/LineTables.h"

#include <cassert>

#include "ai/Patterns.h"

namespace {

// ScanLine and AddIfRoom for one start stone and direction, on the six cells
// of a gap window: cell[0] the cell before the start, cell[1 + i] the start
// plus i steps.
bool StartsGap(const int cell[6], const LinePatternType& type) {
    const int k = type.bOwn ? REL_OWN : REL_OTHER;
    if (cell[1] != k) {
        return false;
    }
    int nRun = 0;
    while (nRun < 5 && cell[1 + nRun] == k) {
        ++nRun;
    }
    if (nRun != type.nLength) {
        return false;
    }
    const int gap = 1 + type.nLength;
    if (cell[gap] != REL_EMPTY) {
        return false;
    }
    if (type.bOpen && cell[0] != REL_EMPTY) {
        return false;
    }
    for (int i = 1; i <= type.nExtra; ++i) {
        if (cell[gap + i] != k) {
            return false;
        }
    }
    if (type.bOpen && type.nExtra >= 1 && cell[gap + type.nExtra + 1] != REL_EMPTY) {
        return false;
    }
    const int blocking = k == REL_OWN ? REL_OTHER : REL_OWN;
    for (int i = 0; i < 5; ++i) {
        if (cell[1 + i] == blocking || cell[1 + i] == REL_OFFBOARD) {
            return false;
        }
    }
    return true;
}

bool RowHasStoneBesideCentre(const WindowPattern& row) {
    for (int i = 0; i < 9; ++i) {
        if (i != 4 && row.cells[i] == WINDOW_STONE) {
            return true;
        }
    }
    return false;
}

// Adds the row's weight to the windows that it matches, digit by digit from
// window cell i on; code and place hold the digits chosen so far.
void AddToMatchingWindows(const WindowPattern& row, int i, int code, int place, int32_t* weights) {
    if (i == 9) {
        weights[code] += row.nWeight;
        return;
    }
    if (i == 4) {
        AddToMatchingWindows(row, i + 1, code, place, weights);
        return;
    }
    for (int v = WINDOW_EMPTY; v <= WINDOW_ANY; ++v) {
        if (row.cells[i] == WINDOW_ANY || row.cells[i] == v) {
            AddToMatchingWindows(row, i + 1, code + v * place, place * 3, weights);
        }
    }
}

LineTables BuildLineTables() {
    LineTables tables{};
    for (const LinePatternType& type : kLinePatternTypes) {
        // Run, gap, extension and the cell after it must lie in the window.
        const int span = type.nLength + type.nExtra + (type.bOpen && type.nExtra >= 1 ? 1 : 0);
        assert(type.nLength >= 1 && span <= 4);
        (void)span;
    }
    for (int code = 0; code < kGapWindowCodes; ++code) {
        int cell[6];
        for (int i = 0; i < 6; ++i) {
            cell[i] = (code >> (2 * i)) & 3;
        }
        // Only a stone starts a gap, and only of its own side's types.
        if (cell[1] != REL_OWN && cell[1] != REL_OTHER) {
            continue;
        }
        for (int t = 0; t < kLinePatternTypeCount; ++t) {
            if ((kLinePatternTypes[t].bOwn != 0) == (cell[1] == REL_OWN) &&
                StartsGap(cell, kLinePatternTypes[t])) {
                tables.gapTypes[code] |= 1u << t;
            }
        }
    }
    // Each row adds its weight to every window that it matches: the windows
    // with the row's value at each position where the row asks for one, and
    // any value where it takes anything.
    int row = 0;
    for (const WindowPattern* p = g_windowPatterns; p->cells[0] != -1; ++p, ++row) {
        if (p->cells[4] != WINDOW_ANY && p->cells[4] != WINDOW_EMPTY) {
            continue;  // the centre is always empty
        }
        AddToMatchingWindows(*p, 0, 0, 1, tables.windowScore);
        if (row >= kFirstThreeRow && row <= kLastThreeRow) {
            AddToMatchingWindows(*p, 0, 0, 1, tables.windowThree);
        }
    }
    tables.bRowsNeedStone = true;
    for (const WindowPattern* p = g_windowPatterns; p->cells[0] != -1; ++p) {
        tables.bRowsNeedStone = tables.bRowsNeedStone && RowHasStoneBesideCentre(*p);
    }
    return tables;
}

}  // namespace

const LineTables& GetLineTables() {
    static const LineTables tables = BuildLineTables();
    return tables;
}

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
        for (int t = 0; t < kLinePatternTypeCount; ++t) {
            if (StartsGap(cell, kLinePatternTypes[t])) {
                tables.gapTypes[code] |= 1u << t;
            }
        }
    }
    for (int code = 0; code < kWindowCodes; ++code) {
        int32_t window[9];
        int rest = code;
        for (int i = 0; i < 8; ++i) {
            window[i < 4 ? i : i + 1] = rest % 3;
            rest /= 3;
        }
        window[4] = WINDOW_EMPTY;
        tables.windowScore[code] = MatchWindowRows(window, false);
        tables.windowThree[code] = MatchWindowRows(window, true);
    }
    tables.bRowsNeedStone = true;
    for (const WindowPattern* p = g_windowPatterns; p->cells[0] != -1; ++p) {
        tables.bRowsNeedStone = tables.bRowsNeedStone && RowHasStoneBesideCentre(*p);
    }
    tables.bThreeRowsNeedNeighbour = true;
    for (int r = kFirstThreeRow; r <= kLastThreeRow; ++r) {
        const WindowPattern& row = g_windowPatterns[r];
        tables.bThreeRowsNeedNeighbour =
            tables.bThreeRowsNeedNeighbour &&
            (row.cells[3] == WINDOW_STONE || row.cells[5] == WINDOW_STONE);
    }
    return tables;
}

}  // namespace

const LineTables& GetLineTables() {
    static const LineTables tables = BuildLineTables();
    return tables;
}

int MatchWindowRows(const int32_t window[9], bool bThreeMode) {
    const auto matches = [window](const WindowPattern& pattern) {
        for (int i = 0; i < 9; ++i) {
            if (pattern.cells[i] != WINDOW_ANY && pattern.cells[i] != window[i]) {
                return false;
            }
        }
        return true;
    };
    int nSum = 0;
    if (bThreeMode) {
        for (int r = kFirstThreeRow; r <= kLastThreeRow; ++r) {
            if (matches(g_windowPatterns[r])) {
                nSum += g_windowPatterns[r].nWeight;
            }
        }
        return nSum;
    }
    for (const WindowPattern* p = g_windowPatterns; p->cells[0] != -1; ++p) {
        if (matches(*p)) {
            nSum += p->nWeight;
        }
    }
    return nSum;
}

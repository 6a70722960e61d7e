/*
 * Chooses a move for a computer player by scanning g_board. The line player lists the empty gaps
 * of its patterns through ScanPattern, ScanLine, AddIfRoom and AddCandidate, then puts trial
 * stones on listed cells and scans again to rank them. The window player sums pattern weights over
 * the four lines through each empty cell. Both collect into m_candidates, sort copies of it in
 * record tables and leave the answer in m_nMoveCol and m_nMoveRow. ChooseMove calls the virtual
 * Think, and calls it again if the first answer would make a double three.
 */
#include "ai/reference/RefAiPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ai/reference/RefPatterns.h"
#include "platform/Platform.h"
#include "recordtable/RecordTable.h"
#include "rules/Board.h"

namespace {

// The record tables sort candidates through their text fields: value,
// column, row.
void AppendCandidate(CRecordTable& table, const Candidate& candidate) {
    std::snprintf(table.m_fieldBuf[0], 12, "%d", candidate.nValue);
    std::snprintf(table.m_fieldBuf[1], 12, "%d", candidate.nCol);
    std::snprintf(table.m_fieldBuf[2], 12, "%d", candidate.nRow);
    table.Append();
}

Candidate CurrentCandidate(const CRecordTable& table) {
    return {std::atoi(table.m_fieldBuf[0]), std::atoi(table.m_fieldBuf[1]),
            std::atoi(table.m_fieldBuf[2])};
}

void AppendList(CRecordTable& table, const Candidate* candidates, int nCount) {
    for (int i = 0; i < nCount; ++i) {
        AppendCandidate(table, candidates[i]);
    }
}

// Restores a cell of g_board when the scope that put a trial stone on it
// ends.
class CTrialStone {
public:
    CTrialStone(int nCol, int nRow, int nColour) : m_nCol(nCol), m_nRow(nRow) {
        // The previous code is saved rather than assumed empty, so trial stones can nest, as
        // ChooseMove's does around those of BestPriorityAfter. Off the board neither constructor
        // nor destructor writes.
        m_nPrev = GetCell(nCol, nRow);
        m_bPlaced = IsOnBoard(nCol, nRow);
        if (m_bPlaced) {
            SetCell(nCol, nRow, nColour);
        }
    }
    ~CTrialStone() {
        if (m_bPlaced) {
            SetCell(m_nCol, m_nRow, m_nPrev);
        }
    }
    CTrialStone(const CTrialStone&) = delete;
    CTrialStone& operator=(const CTrialStone&) = delete;

private:
    // Own copies of the position, because the second Think in ChooseMove changes m_nMoveCol and
    // m_nMoveRow while the stone still lies on the first cell.
    int m_nCol;
    int m_nRow;
    int m_nPrev;
    bool m_bPlaced;
};

}  // namespace

// ---------------------------------------------------------------- CRefAiPlayer2

CRefAiPlayer2::CRefAiPlayer2(int nCol, int nRow, int nColour)
    : m_nColour(nColour),
      m_nOpponent(OppositeColour(nColour)),
      m_nMoveCol(nCol),
      m_nMoveRow(nRow) {}

CRefAiPlayer2::~CRefAiPlayer2() = default;

void CRefAiPlayer2::ChooseMove() {
    Think();
    if (!IsOnBoard(m_nMoveCol, m_nMoveRow)) {
        return;
    }
    CTrialStone trial(m_nMoveCol, m_nMoveRow, m_nColour);
    // The test needs the stone on the board. It stays there during the second Think, whose new
    // scan finds that cell occupied; the second answer is not tested again.
    if (WouldMakeDoubleThree(m_nColour)) {
        Think();
    }
}

int CRefAiPlayer2::WouldMakeDoubleThree(int nColour) {
    // HasDoubleThree can leave m_bDoubleThreeMode set. A separate tester keeps that away from this
    // object, so a second Think of the window player still uses the whole table. The white passed
    // here has no effect on the test, which goes by nColour.
    CRefAiPlayer1 tester(m_nMoveCol, m_nMoveRow, CELL_WHITE);
    return tester.HasDoubleThree(nColour);
}

void CRefAiPlayer2::WalkToEmptyCell() {
    if (!BoardHasEmptyCell()) {
        m_nMoveCol = -1;
        m_nMoveRow = -1;
        return;
    }
    // Bring a start outside the board into range first, so that the walk
    // reaches every cell within one round.
    m_nMoveCol = std::clamp(m_nMoveCol, 0, BOARD_SIZE - 1);
    m_nMoveRow = ((m_nMoveRow % BOARD_SIZE) + BOARD_SIZE) % BOARD_SIZE;
    while (GetCell(m_nMoveCol, m_nMoveRow) != CELL_EMPTY) {
        ++m_nMoveCol;
        if (m_nMoveCol > BOARD_SIZE - 1) {
            m_nMoveCol = 0;
            ++m_nMoveRow;
        }
        m_nMoveRow %= BOARD_SIZE;
    }
}

void CRefAiPlayer2::Think() {
    for (int t = 0; t < kRefLinePatternTypeCount; ++t) {
        m_nPriority = t;
        ScanPattern(t);
    }
    if (m_nCandidates == 0) {
        WalkToEmptyCell();
        return;
    }

    // The loop below walks a copy, because BestPriorityAfter overwrites m_candidates with the
    // entries of its own scan.
    CRecordTable listed(&g_dolSchema, nullptr, 0, 0);
    AppendList(listed, m_candidates, m_nCandidates);
    listed.Sort(0);
    listed.MoveFirst(1);
    const int nBest = CurrentCandidate(listed).nValue;

    CRecordTable tried(&g_dolSchema, nullptr, 0, 0);
    for (int bMore = 1; bMore;) {
        const Candidate cell = CurrentCandidate(listed);
        // In an urgent position only the cells that share the best priority are tried: with 3, 3
        // and 7 the loop stops at 7. If nBest is kUrgentBound or more, the whole list is tried.
        if (nBest < kUrgentBound && cell.nValue != nBest) {
            break;
        }
        // The last argument decides only whose stone is tried; the scan still takes own and
        // opponent from m_nColour and m_nOpponent. The smaller answer is the most urgent shape
        // that a stone of either colour here leads to.
        const int nOwn = BestPriorityAfter(cell.nCol, cell.nRow, m_nColour);
        const int nOther = BestPriorityAfter(cell.nCol, cell.nRow, m_nOpponent);
        AppendCandidate(tried, {std::min(nOwn, nOther), cell.nCol, cell.nRow});
        bMore = listed.MoveNext();
    }
    tried.Sort(0);
    // With tried values 3 and 7, an urgent position takes 7, the cell that leaves the less urgent
    // shapes; otherwise 3 is taken, the cell that leads to the more urgent one.
    if (nBest < kUrgentBound) {
        tried.MoveLast(1);
    } else {
        tried.MoveFirst(1);
    }
    const Candidate move = CurrentCandidate(tried);
    m_nMoveCol = move.nCol;
    m_nMoveRow = move.nRow;
}

int CRefAiPlayer2::BestPriorityAfter(int nCol, int nRow, int nColour) {
    const int nSavedCount = m_nCandidates;
    int nResult = kNoGap;
    {
        CTrialStone trial(nCol, nRow, nColour);
        m_nCandidates = 0;
        m_bDoubleThreat = 0;
        for (int t = 0; t < kRefLinePatternTypeCount; ++t) {
            m_nPriority = t;
            ScanPattern(t);
        }
        if (m_nCandidates > 0) {
            if (m_bDoubleThreat) {
                nResult = 0;
            } else {
                CRecordTable table(&g_dolSchema, nullptr, 0, 0);
                AppendList(table, m_candidates, m_nCandidates);
                table.Sort(0);
                table.MoveFirst(1);
                nResult = CurrentCandidate(table).nValue;
            }
        }
    }
    m_nCandidates = nSavedCount;
    return nResult;
}

void CRefAiPlayer2::ScanPattern(int nType) {
    if (nType < 0 || nType >= kRefLinePatternTypeCount) {
        return;
    }
    const LinePatternType& type = kRefLinePatternTypes[nType];
    const int nColour = type.bOwn ? m_nColour : m_nOpponent;
    for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
        for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
            if (GetCell(nCol, nRow) == nColour) {
                ScanLine(nCol, nRow, nColour, type.nLength, type.bOpen, type.nExtra);
            }
        }
    }
}

// Takes the stone as the start of a run in each direction and adds the gap behind it. With nLength
// 2, bOpen set and nExtra 1, stones in columns 4, 5 and 7 give gap 6, provided columns 3 and 8 are
// empty.
void CRefAiPlayer2::ScanLine(int nCol, int nRow, int nColour, int nLength, int bOpen, int nExtra) {
    for (const Direction& d : kRefScanDirections) {
        const int dc = d.nColStep;
        const int dr = d.nRowStep;
        int nRun = 0;
        while (nRun < 5 && GetCell(nCol + nRun * dc, nRow + nRun * dr) == nColour) {
            ++nRun;
        }
        // The run is counted from this stone on, so the middle one of three stones starts a run of
        // 2 as well. Only the bOpen test of the cell before rejects such a start.
        if (nRun != nLength) {
            continue;
        }
        const int nGapCol = nCol + nLength * dc;
        const int nGapRow = nRow + nLength * dr;
        if (GetCell(nGapCol, nGapRow) != CELL_EMPTY) {
            continue;
        }
        if (bOpen && GetCell(nCol - dc, nRow - dr) != CELL_EMPTY) {
            continue;
        }
        bool bExtended = true;
        for (int i = 1; i <= nExtra && bExtended; ++i) {
            bExtended = GetCell(nGapCol + i * dc, nGapRow + i * dr) == nColour;
        }
        if (!bExtended) {
            continue;
        }
        if (bOpen && nExtra >= 1 &&
            GetCell(nGapCol + (nExtra + 1) * dc, nGapRow + (nExtra + 1) * dr) != CELL_EMPTY) {
            continue;
        }
        AddIfRoom(nCol, nRow, nGapCol, nGapRow, dc, dr, nColour);
    }
}

int CRefAiPlayer2::AddIfRoom(int nStartCol, int nStartRow, int nGapCol, int nGapRow, int nColStep,
                             int nRowStep, int nColour) {
    const int nBlocking = OppositeColour(nColour);
    // Five cells from the start on must be on the board and free of blocking stones. From column 4
    // to the right these are columns 4 to 8; room before the start does not count.
    for (int i = 0; i < 5; ++i) {
        const int nCell = GetCell(nStartCol + i * nColStep, nStartRow + i * nRowStep);
        if (nCell == nBlocking || nCell == CELL_OFFBOARD) {
            return 0;
        }
    }
    if (GetCell(nGapCol, nGapRow) != CELL_EMPTY) {
        return 0;
    }
    AddCandidate(nGapCol, nGapRow);
    return 1;
}

void CRefAiPlayer2::AddCandidate(int nCol, int nRow) {
    for (int i = 0; i < m_nCandidates; ++i) {
        Candidate& entry = m_candidates[i];
        if (entry.nCol == nCol && entry.nRow == nRow) {
            // The same type found again from another side is no double threat. With 3 stored, a 7
            // sets the flag and leaves 3, while a 12 is not urgent and changes nothing.
            if (entry.nValue != m_nPriority) {
                if (entry.nValue < kUrgentBound && m_nPriority < kUrgentBound) {
                    m_bDoubleThreat = 1;
                }
                entry.nValue = std::min(entry.nValue, m_nPriority);
            }
            return;
        }
    }
    if (m_nCandidates >= kMaxCandidates) {
        ShowMessage(kMsgListFull);
        m_nCandidates = 1;
        return;
    }
    m_candidates[m_nCandidates] = {m_nPriority, nCol, nRow};
    ++m_nCandidates;
}

// ---------------------------------------------------------------- CRefAiPlayer1

CRefAiPlayer1::CRefAiPlayer1(int nCol, int nRow, int nColour) : CRefAiPlayer2(nCol, nRow, nColour) {
    m_bDoubleThreeMode = 0;
}

CRefAiPlayer1::~CRefAiPlayer1() = default;

void CRefAiPlayer1::Think() {
    const Candidate own = BestCellFor(m_nColour);
    const Candidate other = BestCellFor(m_nOpponent);
    if (own.nValue <= 0 && other.nValue <= 0) {
        WalkToEmptyCell();
        return;
    }
    // The own value already holds kOwnColourBonus: a window sum of 3000 becomes 4000, which beats
    // 3999 but not 4000. One of the values is above 0 here, so the -1 cell of an empty answer is
    // not taken.
    const Candidate& move = own.nValue > other.nValue ? own : other;
    m_nMoveCol = move.nCol;
    m_nMoveRow = move.nRow;
}

Candidate CRefAiPlayer1::BestCellFor(int nColour) {
    m_nCandidates = 0;
    for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
        for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
            if (GetCell(nCol, nRow) == CELL_EMPTY) {
                ScoreCell(nCol, nRow, nColour);
            }
        }
    }
    if (m_nCandidates == 0) {
        return {0, -1, -1};
    }
    CRecordTable table(&g_dolSchema, nullptr, 0, 0);
    AppendList(table, m_candidates, m_nCandidates);
    table.Sort(0);
    table.MoveLast(1);
    return CurrentCandidate(table);
}

int CRefAiPlayer1::MatchAllLines(int nCol, int nRow, int nColour) {
    int nTotal = 0;
    for (const Direction& d : kRefWindowDirections) {
        int32_t window[9];
        for (int i = 0; i < 9; ++i) {
            const int nSteps = 4 - i;
            // Index 0 lies four steps ahead, 4 is the examined cell and 8 lies four steps back.
            // The middle counts as empty without a look at the board.
            window[i] = nSteps == 0
                            ? CELL_EMPTY
                            : GetCell(nCol + nSteps * d.nColStep, nRow + nSteps * d.nRowStep);
        }
        NormalizeWindow(window, nColour);
        nTotal += MatchWindow(window);
    }
    return nTotal;
}

void CRefAiPlayer1::ScoreCell(int nCol, int nRow, int nColour) {
    int nTotal = MatchAllLines(nCol, nRow, nColour);
    // Tested before the bonus is added; otherwise a cell without a match would enter the own list
    // with 1000.
    if (nTotal <= 0) {
        return;
    }
    if (nColour == m_nColour) {
        nTotal += kOwnColourBonus;
    }
    // BestCellFor scores each empty cell once into an emptied list, so the
    // list cannot fill; the guard only protects direct callers.
    if (m_nCandidates >= kMaxCandidates) {
        return;
    }
    m_candidates[m_nCandidates] = {nTotal, nCol, nRow};
    ++m_nCandidates;
}

// Works in place. Opponent stones and off-board cells both become WINDOW_ANY, which in a window
// fits only a pattern place that accepts anything. Empty cells keep CELL_EMPTY, which must
// therefore equal WINDOW_EMPTY.
void CRefAiPlayer1::NormalizeWindow(int32_t window[9], int nColour) {
    for (int i = 0; i < 9; ++i) {
        if (window[i] == nColour) {
            window[i] = WINDOW_STONE;
        } else if (window[i] != CELL_EMPTY) {
            window[i] = WINDOW_ANY;
        }
    }
}

int CRefAiPlayer1::MatchWindow(const int32_t window[9]) {
    const auto matches = [window](const WindowPattern& pattern) {
        for (int i = 0; i < 9; ++i) {
            if (pattern.cells[i] != WINDOW_ANY && pattern.cells[i] != window[i]) {
                return false;
            }
        }
        return true;
    };
    int nSum = 0;
    if (m_bDoubleThreeMode) {
        for (int r = kRefFirstThreeRow; r <= kRefLastThreeRow; ++r) {
            if (matches(g_refWindowPatterns[r])) {
                nSum += g_refWindowPatterns[r].nWeight;
            }
        }
        return nSum;
    }
    for (const WindowPattern* p = g_refWindowPatterns; p->cells[0] != -1; ++p) {
        if (matches(*p)) {
            nSum += p->nWeight;
        }
    }
    return nSum;
}

int CRefAiPlayer1::HasDoubleThree(int nColour) {
    m_bDoubleThreeMode = 1;
    int n = 0;
    for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
        for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
            if (GetCell(nCol, nRow) == CELL_EMPTY && IsThreeCell(nCol, nRow, nColour)) {
                ++n;
            }
        }
    }
    // Three such cells anywhere on the board are enough; two answer 0.
    if (n > 2) {
        return 1;
    }
    m_bDoubleThreeMode = 0;
    return 0;
}

// Needs m_bDoubleThreeMode set, as MatchAllLines otherwise sums the whole table. The sum must be
// exact: a cell whose lines add up to 40000 is not counted.
int CRefAiPlayer1::IsThreeCell(int nCol, int nRow, int nColour) {
    return MatchAllLines(nCol, nRow, nColour) == kThreeWeight ? 1 : 0;
}

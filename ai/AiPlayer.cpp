#include "ai/AiPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "ai/GapIndex.h"
#include "ai/LineTables.h"
#include "ai/Patterns.h"
#include "game/Board.h"
#include "platform/Platform.h"
#include "recordtable/RecordTable.h"

namespace {

constexpr int kNoGap = 20;
constexpr int kUrgentBound = 10;
constexpr int kOwnColourBonus = 1000;
constexpr int kThreeWeight = 20000;
constexpr const char* kMsgListFull = "오류!!";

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
    int m_nCol;
    int m_nRow;
    int m_nPrev;
    bool m_bPlaced;
};

// The record table sorts by the text "%8d" of a value; for values from 0 to
// this bound that text order is the numeric order, and the table's sort is
// stable, so a stable sort on the numbers gives the same order.
constexpr int32_t kMaxNumericKey = 99999999;

// The stable order of the list entries by value, as the record table's
// Sort(0) leaves them: a counting sort for priorities, else an insertion
// sort. Every value lies in 0 .. kMaxNumericKey.
void StableOrderByValue(const Candidate* list, int nCount, int16_t* order) {
    constexpr int kBuckets = 64;
    int32_t nMax = 0;
    for (int i = 0; i < nCount; ++i) {
        nMax = std::max(nMax, list[i].nValue);
    }
    if (nMax < kBuckets) {
        int start[kBuckets + 1] = {};
        for (int i = 0; i < nCount; ++i) {
            ++start[list[i].nValue + 1];
        }
        for (int v = 0; v < kBuckets; ++v) {
            start[v + 1] += start[v];
        }
        for (int i = 0; i < nCount; ++i) {
            order[start[list[i].nValue]++] = static_cast<int16_t>(i);
        }
        return;
    }
    for (int i = 0; i < nCount; ++i) {
        int j = i;
        while (j > 0 && list[order[j - 1]].nValue > list[i].nValue) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = static_cast<int16_t>(i);
    }
}

// AddCandidate over the list of a player with an index from cell to the
// first entry that holds it, so that a merge does not search the list.
class CListMerger {
public:
    explicit CListMerger(CAiPlayer2& player) : m_player(player) {
        std::fill(std::begin(m_first), std::end(m_first), int16_t{-1});
        for (int i = m_player.m_nCandidates - 1; i >= 0; --i) {
            m_first[CellOf(m_player.m_candidates[i])] = static_cast<int16_t>(i);
        }
    }

    void Add(int nCell) {
        const int nPriority = m_player.m_nPriority;
        if (const int i = m_first[nCell]; i >= 0) {
            Candidate& entry = m_player.m_candidates[i];
            if (entry.nValue != nPriority) {
                if (entry.nValue < kUrgentBound && nPriority < kUrgentBound) {
                    m_player.m_bDoubleThreat = 1;
                }
                entry.nValue = std::min(entry.nValue, nPriority);
            }
            return;
        }
        if (m_player.m_nCandidates >= kMaxCandidates) {
            ShowMessage(kMsgListFull);
            m_player.m_nCandidates = 1;
            std::fill(std::begin(m_first), std::end(m_first), int16_t{-1});
            m_first[CellOf(m_player.m_candidates[0])] = 0;
            return;
        }
        m_player.m_candidates[m_player.m_nCandidates] = {nPriority, nCell / BOARD_SIZE,
                                                         nCell % BOARD_SIZE};
        m_first[nCell] = static_cast<int16_t>(m_player.m_nCandidates);
        ++m_player.m_nCandidates;
    }

private:
    static int CellOf(const Candidate& entry) { return CellIndex(entry.nCol, entry.nRow); }

    CAiPlayer2& m_player;
    int16_t m_first[BOARD_CELLS];
};

// BestPriorityAfter's answer from the summary of its scan.
int PriorityOf(const CGapIndex::Summary& summary) {
    if (summary.nGapCells == 0) {
        return kNoGap;
    }
    return summary.bThreat ? 0 : summary.nBestType;
}

// g_board with a border of off-board cells, normalized for one colour as
// NormalizeWindow does it: 1 a stone of the colour, 0 empty, 2 anything else.
class CWindowBoard {
public:
    static constexpr int kPad = 4;
    static constexpr int kStride = BOARD_SIZE + 2 * kPad;

    explicit CWindowBoard(int nColour) {
        // The colour is white or black, so the table gives NormalizeWindow's
        // value for every byte.
        uint8_t normal[256];
        std::fill(std::begin(normal), std::end(normal), uint8_t{WINDOW_ANY});
        normal[CELL_EMPTY] = WINDOW_EMPTY;
        normal[nColour & 0xFF] = WINDOW_STONE;
        std::fill(std::begin(m_cell), std::end(m_cell), uint8_t{WINDOW_ANY});
        for (int c = 0; c < BOARD_SIZE; ++c) {
            const unsigned char* column = &g_board[CellIndex(c, 0)];
            uint8_t* out = &m_cell[Pad(c, 0)];
            for (int r = 0; r < BOARD_SIZE; ++r) {
                out[r] = normal[column[r]];
            }
        }
        for (int d = 0; d < 4; ++d) {
            m_step[d] = kWindowDirections[d].nColStep * kStride + kWindowDirections[d].nRowStep;
        }
    }

    static int Pad(int nCol, int nRow) { return (nCol + kPad) * kStride + nRow + kPad; }

    bool IsStone(int nPad) const { return m_cell[nPad] == WINDOW_STONE; }

    // The sum of the window weights over the four lines through the cell.
    int32_t LineSum(int nPad, const int32_t* weights) const {
        int32_t nTotal = 0;
        const uint8_t* e = &m_cell[nPad];
        for (int d = 0; d < 4; ++d) {
            const int s = m_step[d];
            const int code = e[4 * s] + 3 * e[3 * s] + 9 * e[2 * s] + 27 * e[s] + 81 * e[-s] +
                             243 * e[-2 * s] + 729 * e[-3 * s] + 2187 * e[-4 * s];
            nTotal += weights[code];
        }
        return nTotal;
    }

private:
    uint8_t m_cell[kStride * kStride];
    int m_step[4];
};

}  // namespace

// ---------------------------------------------------------------- CAiPlayer2

CAiPlayer2::CAiPlayer2(int nCol, int nRow, int nColour)
    : m_nColour(nColour),
      m_nOpponent(OppositeColour(nColour)),
      m_nMoveCol(nCol),
      m_nMoveRow(nRow) {}

CAiPlayer2::~CAiPlayer2() = default;

void CAiPlayer2::ChooseMove() {
    Think();
    if (!IsOnBoard(m_nMoveCol, m_nMoveRow)) {
        return;
    }
    CTrialStone trial(m_nMoveCol, m_nMoveRow, m_nColour);
    if (WouldMakeDoubleThree(m_nColour)) {
        Think();
    }
}

int CAiPlayer2::WouldMakeDoubleThree(int nColour) {
    CAiPlayer1 tester(m_nMoveCol, m_nMoveRow, CELL_WHITE);
    return tester.HasDoubleThree(nColour);
}

void CAiPlayer2::WalkToEmptyCell() {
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

bool CAiPlayer2::ListSortsByNumber() const {
    if (m_nCandidates < 0 || m_nCandidates > kMaxCandidates) {
        return false;
    }
    for (int i = 0; i < m_nCandidates; ++i) {
        const Candidate& entry = m_candidates[i];
        if (entry.nValue < 0 || entry.nValue > kMaxNumericKey ||
            !IsOnBoard(entry.nCol, entry.nRow)) {
            return false;
        }
    }
    return true;
}

void CAiPlayer2::MergeGaps(const CGapIndex& index) {
    CListMerger merger(*this);
    index.ForEachGap([&](int nType, int nCell) {
        m_nPriority = nType;
        merger.Add(nCell);
    });
    m_nPriority = kLinePatternTypeCount - 1;
}

// The look-ahead asks After() for each trial stone instead of scanning the
// board. Each BestPriorityAfter of the straight version leaves its scan's
// list in the entries; this Think afterwards rebuilds exactly the entries
// that the last of those scans to reach each position would have left, by
// scanning again only for those trial stones.
void CAiPlayer2::Think() {
    CGapIndex index;
    if (!ListSortsByNumber() || !index.Load(m_nColour)) {
        ThinkStraight();
        return;
    }
    MergeGaps(index);
    if (m_nCandidates == 0) {
        WalkToEmptyCell();
        return;
    }

    int16_t order[kMaxCandidates];
    StableOrderByValue(m_candidates, m_nCandidates, order);
    const int nBest = m_candidates[order[0]].nValue;
    const bool bUrgent = nBest < kUrgentBound;

    struct Trial {
        int nCol;
        int nRow;
        int nRel;
        int nGapCells;
        bool bThreat;
    };
    Trial trials[2 * kMaxCandidates];
    int nTrials = 0;
    // The straight version sorts the tried cells stably by v and takes the
    // last record when urgent (the last of the greatest v), the first when
    // quiet (the first of the smallest v).
    int nChosenV = -1;
    Candidate chosen{};
    for (int i = 0; i < m_nCandidates; ++i) {
        const Candidate cell = m_candidates[order[i]];
        if (bUrgent && cell.nValue != nBest) {
            break;
        }
        int v = kNoGap;
        for (const int nColour : {m_nColour, m_nOpponent}) {
            const int nRel = index.RelOf(nColour);
            const CGapIndex::Summary after = index.After(cell.nCol, cell.nRow, nRel);
            trials[nTrials++] = {cell.nCol, cell.nRow, nRel, after.nGapCells, after.bThreat};
            v = std::min(v, PriorityOf(after));
        }
        if (bUrgent ? v >= nChosenV : (nChosenV < 0 || v < nChosenV)) {
            nChosenV = v;
            chosen = cell;
        }
    }

    // Entry i holds what the last trial whose scan reached i wrote there.
    int needed[2 * kMaxCandidates];
    int nNeeded = 0;
    for (int j = nTrials - 1, nCovered = 0; j >= 0; --j) {
        if (trials[j].nGapCells > nCovered) {
            nCovered = trials[j].nGapCells;
            needed[nNeeded++] = j;
        }
    }
    const int nCount = m_nCandidates;
    for (int k = nNeeded - 1; k >= 0; --k) {
        const Trial& trial = trials[needed[k]];
        index.ApplyTrial(trial.nCol, trial.nRow, trial.nRel);
        m_nCandidates = 0;
        MergeGaps(index);
        index.UndoTrial();
    }
    m_nCandidates = nCount;
    m_bDoubleThreat = trials[nTrials - 1].bThreat ? 1 : 0;

    m_nMoveCol = chosen.nCol;
    m_nMoveRow = chosen.nRow;
}

int CAiPlayer2::BestPriorityAfter(int nCol, int nRow, int nColour) {
    CGapIndex index;
    if (nColour < CELL_EMPTY || nColour > CELL_BLACK || !index.Load(m_nColour)) {
        return BestPriorityAfterStraight(nCol, nRow, nColour);
    }
    const int nSavedCount = m_nCandidates;
    if (IsOnBoard(nCol, nRow)) {
        index.ApplyTrial(nCol, nRow, index.RelOf(nColour));
    }
    m_nCandidates = 0;
    m_bDoubleThreat = 0;
    MergeGaps(index);
    int nResult = kNoGap;
    if (m_nCandidates > 0) {
        for (int i = 0; i < m_nCandidates; ++i) {
            nResult = std::min(nResult, m_candidates[i].nValue);
        }
        if (m_bDoubleThreat) {
            nResult = 0;
        }
    }
    m_nCandidates = nSavedCount;
    return nResult;
}

void CAiPlayer2::ThinkStraight() {
    for (int t = 0; t < kLinePatternTypeCount; ++t) {
        m_nPriority = t;
        ScanPattern(t);
    }
    if (m_nCandidates == 0) {
        WalkToEmptyCell();
        return;
    }

    CRecordTable listed(&g_dolSchema, nullptr, 0, 0);
    AppendList(listed, m_candidates, m_nCandidates);
    listed.Sort(0);
    listed.MoveFirst(1);
    const int nBest = CurrentCandidate(listed).nValue;

    CRecordTable tried(&g_dolSchema, nullptr, 0, 0);
    for (int bMore = 1; bMore;) {
        const Candidate cell = CurrentCandidate(listed);
        if (nBest < kUrgentBound && cell.nValue != nBest) {
            break;
        }
        const int nOwn = BestPriorityAfter(cell.nCol, cell.nRow, m_nColour);
        const int nOther = BestPriorityAfter(cell.nCol, cell.nRow, m_nOpponent);
        AppendCandidate(tried, {std::min(nOwn, nOther), cell.nCol, cell.nRow});
        bMore = listed.MoveNext();
    }
    tried.Sort(0);
    if (nBest < kUrgentBound) {
        tried.MoveLast(1);
    } else {
        tried.MoveFirst(1);
    }
    const Candidate move = CurrentCandidate(tried);
    m_nMoveCol = move.nCol;
    m_nMoveRow = move.nRow;
}

int CAiPlayer2::BestPriorityAfterStraight(int nCol, int nRow, int nColour) {
    const int nSavedCount = m_nCandidates;
    int nResult = kNoGap;
    {
        CTrialStone trial(nCol, nRow, nColour);
        m_nCandidates = 0;
        m_bDoubleThreat = 0;
        for (int t = 0; t < kLinePatternTypeCount; ++t) {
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

void CAiPlayer2::ScanPattern(int nType) {
    if (nType < 0 || nType >= kLinePatternTypeCount) {
        return;
    }
    const LinePatternType& type = kLinePatternTypes[nType];
    const int nColour = type.bOwn ? m_nColour : m_nOpponent;
    for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
        for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
            if (GetCell(nCol, nRow) == nColour) {
                ScanLine(nCol, nRow, nColour, type.nLength, type.bOpen, type.nExtra);
            }
        }
    }
}

void CAiPlayer2::ScanLine(int nCol, int nRow, int nColour, int nLength, int bOpen, int nExtra) {
    for (const Direction& d : kScanDirections) {
        const int dc = d.nColStep;
        const int dr = d.nRowStep;
        int nRun = 0;
        while (nRun < 5 && GetCell(nCol + nRun * dc, nRow + nRun * dr) == nColour) {
            ++nRun;
        }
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

int CAiPlayer2::AddIfRoom(int nStartCol, int nStartRow, int nGapCol, int nGapRow, int nColStep,
                          int nRowStep, int nColour) {
    const int nBlocking = OppositeColour(nColour);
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

void CAiPlayer2::AddCandidate(int nCol, int nRow) {
    for (int i = 0; i < m_nCandidates; ++i) {
        Candidate& entry = m_candidates[i];
        if (entry.nCol == nCol && entry.nRow == nRow) {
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

// ---------------------------------------------------------------- CAiPlayer1

CAiPlayer1::CAiPlayer1(int nCol, int nRow, int nColour) : CAiPlayer2(nCol, nRow, nColour) {
    m_bDoubleThreeMode = 0;
}

CAiPlayer1::~CAiPlayer1() = default;

void CAiPlayer1::Think() {
    const Candidate own = BestCellFor(m_nColour);
    const Candidate other = BestCellFor(m_nOpponent);
    if (own.nValue <= 0 && other.nValue <= 0) {
        WalkToEmptyCell();
        return;
    }
    const Candidate& move = own.nValue > other.nValue ? own : other;
    m_nMoveCol = move.nCol;
    m_nMoveRow = move.nRow;
}

// The list is filled in the same order as the straight version, and the
// last appended of the highest scores is what the record table's stable
// Sort(0) and MoveLast(TRUE) give (scores stay far below kMaxNumericKey).
Candidate CAiPlayer1::BestCellFor(int nColour) {
    if (nColour != CELL_WHITE && nColour != CELL_BLACK) {
        return BestCellForStraight(nColour);
    }
    m_nCandidates = 0;
    const LineTables& tables = GetLineTables();
    const CWindowBoard board(nColour);
    // Only cells within four steps of a stone of the colour can score.
    bool bNear[BOARD_CELLS];
    std::fill(std::begin(bNear), std::end(bNear), !tables.bRowsNeedStone);
    if (tables.bRowsNeedStone) {
        for (int c = 0; c < BOARD_SIZE; ++c) {
            for (int r = 0; r < BOARD_SIZE; ++r) {
                if (!board.IsStone(CWindowBoard::Pad(c, r))) {
                    continue;
                }
                for (const Direction& d : kScanDirections) {
                    for (int i = 1; i <= 4; ++i) {
                        const int nc = c + i * d.nColStep;
                        const int nr = r + i * d.nRowStep;
                        if (IsOnBoard(nc, nr)) {
                            bNear[CellIndex(nc, nr)] = true;
                        }
                    }
                }
            }
        }
    }
    const int32_t* weights = m_bDoubleThreeMode ? tables.windowThree : tables.windowScore;
    Candidate best = {0, -1, -1};
    for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
        for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
            const int nCell = CellIndex(nCol, nRow);
            if (g_board[nCell] != CELL_EMPTY || !bNear[nCell]) {
                continue;
            }
            int nTotal = board.LineSum(CWindowBoard::Pad(nCol, nRow), weights);
            if (nTotal <= 0) {
                continue;
            }
            if (nColour == m_nColour) {
                nTotal += kOwnColourBonus;
            }
            if (m_nCandidates >= kMaxCandidates) {
                continue;
            }
            m_candidates[m_nCandidates] = {nTotal, nCol, nRow};
            ++m_nCandidates;
            if (nTotal >= best.nValue) {
                best = {nTotal, nCol, nRow};
            }
        }
    }
    return best;
}

Candidate CAiPlayer1::BestCellForStraight(int nColour) {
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

int CAiPlayer1::MatchAllLines(int nCol, int nRow, int nColour) {
    int nTotal = 0;
    for (const Direction& d : kWindowDirections) {
        int32_t window[9];
        for (int i = 0; i < 9; ++i) {
            const int nSteps = 4 - i;
            window[i] = nSteps == 0
                            ? CELL_EMPTY
                            : GetCell(nCol + nSteps * d.nColStep, nRow + nSteps * d.nRowStep);
        }
        NormalizeWindow(window, nColour);
        nTotal += MatchWindow(window);
    }
    return nTotal;
}

void CAiPlayer1::ScoreCell(int nCol, int nRow, int nColour) {
    int nTotal = MatchAllLines(nCol, nRow, nColour);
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

void CAiPlayer1::NormalizeWindow(int32_t window[9], int nColour) {
    for (int i = 0; i < 9; ++i) {
        if (window[i] == nColour) {
            window[i] = WINDOW_STONE;
        } else if (window[i] != CELL_EMPTY) {
            window[i] = WINDOW_ANY;
        }
    }
}

int CAiPlayer1::MatchWindow(const int32_t window[9]) {
    return MatchWindowRows(window, m_bDoubleThreeMode != 0);
}

int CAiPlayer1::HasDoubleThree(int nColour) {
    if (nColour != CELL_WHITE && nColour != CELL_BLACK) {
        return HasDoubleThreeStraight(nColour);
    }
    m_bDoubleThreeMode = 1;
    const LineTables& tables = GetLineTables();
    const CWindowBoard board(nColour);
    // Each three row needs a stone of the colour beside the cell, so only
    // the empty neighbours of such stones are tested, each once.
    bool bSeen[BOARD_CELLS] = {};
    int n = 0;
    const auto test = [&](int nCol, int nRow) {
        const int nCell = CellIndex(nCol, nRow);
        if (bSeen[nCell] || g_board[nCell] != CELL_EMPTY) {
            return;
        }
        bSeen[nCell] = true;
        if (board.LineSum(CWindowBoard::Pad(nCol, nRow), tables.windowThree) == kThreeWeight) {
            ++n;
        }
    };
    for (int c = 0; c < BOARD_SIZE && n <= 2; ++c) {
        for (int r = 0; r < BOARD_SIZE && n <= 2; ++r) {
            if (!tables.bThreeRowsNeedNeighbour) {
                test(c, r);
                continue;
            }
            if (!board.IsStone(CWindowBoard::Pad(c, r))) {
                continue;
            }
            for (const Direction& d : kScanDirections) {
                if (IsOnBoard(c + d.nColStep, r + d.nRowStep)) {
                    test(c + d.nColStep, r + d.nRowStep);
                }
            }
        }
    }
    if (n > 2) {
        return 1;
    }
    m_bDoubleThreeMode = 0;
    return 0;
}

int CAiPlayer1::HasDoubleThreeStraight(int nColour) {
    m_bDoubleThreeMode = 1;
    int n = 0;
    for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
        for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
            if (GetCell(nCol, nRow) == CELL_EMPTY && IsThreeCell(nCol, nRow, nColour)) {
                ++n;
            }
        }
    }
    if (n > 2) {
        return 1;
    }
    m_bDoubleThreeMode = 0;
    return 0;
}

int CAiPlayer1::IsThreeCell(int nCol, int nRow, int nColour) {
    return MatchAllLines(nCol, nRow, nColour) == kThreeWeight ? 1 : 0;
}

AiMove ChooseAiMove(AiPlayerKind kind, int nCol, int nRow, int nColour) {
    if (kind == AiPlayerKind::Ai1) {
        CAiPlayer1 player(nCol, nRow, nColour);
        player.ChooseMove();
        return AiMove{player.m_nMoveCol, player.m_nMoveRow};
    }
    CAiPlayer2 player(nCol, nRow, nColour);
    player.ChooseMove();
    return AiMove{player.m_nMoveCol, player.m_nMoveRow};
}

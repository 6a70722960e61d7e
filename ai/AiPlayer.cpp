#include "ai/AiPlayer.h"

#include <algorithm>
#include <iterator>

#include "ai/GapIndex.h"
#include "ai/LineTables.h"
#include "ai/Patterns.h"
#include "ai/ThreeCells.h"
#include "platform/Platform.h"
#include "rules/Board.h"

namespace {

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

CAiPlayer2::CAiPlayer2(int nCol, int nRow, int nColour) : CRefAiPlayer2(nCol, nRow, nColour) {}

CAiPlayer2::~CAiPlayer2() = default;

int CAiPlayer2::WouldMakeDoubleThree(int nColour) {
    CAiPlayer1 tester(m_nMoveCol, m_nMoveRow, CELL_WHITE);
    return tester.HasDoubleThree(nColour);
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

// One trial stone of the look-ahead for one colour: where, as whom, and how
// far the straight version's scan of it reached into the entries.
struct CAiPlayer2::Trial {
    int nCol;
    int nRow;
    int nRel;
    int nGapCells;
    bool bThreat;
};

// The look-ahead asks After() for each trial stone instead of scanning the
// board. Each BestPriorityAfter of the straight version leaves its scan's
// list in the entries; this Think afterwards rebuilds exactly the entries
// that the last of those scans to reach each position would have left, by
// scanning again only for those trial stones.
void CAiPlayer2::Think() {
    CGapIndex index;
    if (!ListSortsByNumber() || !index.Load(m_nColour)) {
        CRefAiPlayer2::Think();
        return;
    }
    MergeGaps(index);
    if (m_nCandidates == 0) {
        WalkToEmptyCell();
        return;
    }
    Trial trials[2 * kMaxCandidates];
    int nTrials = 0;
    const Candidate chosen = ChooseByTrials(index, trials, nTrials);
    RebuildScannedEntries(index, trials, nTrials);
    m_bDoubleThreat = trials[nTrials - 1].bThreat ? 1 : 0;
    m_nMoveCol = chosen.nCol;
    m_nMoveRow = chosen.nRow;
}

Candidate CAiPlayer2::ChooseByTrials(CGapIndex& index, Trial* trials, int& nTrials) {
    int16_t order[kMaxCandidates];
    StableOrderByValue(m_candidates, m_nCandidates, order);
    const int nBest = m_candidates[order[0]].nValue;
    const bool bUrgent = nBest < kUrgentBound;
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
    return chosen;
}

void CAiPlayer2::RebuildScannedEntries(CGapIndex& index, const Trial* trials, int nTrials) {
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
}

int CAiPlayer2::BestPriorityAfter(int nCol, int nRow, int nColour) {
    CGapIndex index;
    if (nColour < CELL_EMPTY || nColour > CELL_BLACK || !index.Load(m_nColour)) {
        return CRefAiPlayer2::BestPriorityAfter(nCol, nRow, nColour);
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

// ---------------------------------------------------------------- CAiPlayer1

CAiPlayer1::CAiPlayer1(int nCol, int nRow, int nColour) : CRefAiPlayer1(nCol, nRow, nColour) {}

CAiPlayer1::~CAiPlayer1() = default;

int CAiPlayer1::WouldMakeDoubleThree(int nColour) {
    CAiPlayer1 tester(m_nMoveCol, m_nMoveRow, CELL_WHITE);
    return tester.HasDoubleThree(nColour);
}

// Scores through the line tables instead of ScoreCell, but fills the list
// in the order of the straight version's ScoreCell calls, and the last
// appended of the highest scores is what the record table's stable Sort(0)
// and MoveLast(TRUE) give (scores stay far below kMaxNumericKey).
Candidate CAiPlayer1::BestCellFor(int nColour) {
    if (nColour != CELL_WHITE && nColour != CELL_BLACK) {
        return CRefAiPlayer1::BestCellFor(nColour);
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

int CAiPlayer1::HasDoubleThree(int nColour) {
    if (nColour != CELL_WHITE && nColour != CELL_BLACK) {
        return CRefAiPlayer1::HasDoubleThree(nColour);
    }
    // The player's test of its trial stone and the game's test of the same
    // stone, placed, meet one count that follows the board.
    thread_local CThreeCells threeCells;
    m_bDoubleThreeMode = 1;
    if (threeCells.Count(nColour) > 2) {
        return 1;
    }
    m_bDoubleThreeMode = 0;
    return 0;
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

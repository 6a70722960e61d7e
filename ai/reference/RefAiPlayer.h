#pragma once

// The straight version of both computer players: every scan visits all
// cells, every sort goes through the record table's text keys, and every
// look-ahead rescans the whole board. The fast players in ai/ derive from
// these, override only the operations they speed up, and hand every input
// that their fast path does not serve back to these operations; tests hold
// the fast answers and side effects against a plain object of these classes.

#include <cstdint>

// One cell that a computer player considers, with the number that ranks it:
// for "A.I 2" a pattern priority (0 most urgent .. 19), for "A.I 1" a window
// score (greater than 0).
struct Candidate {
    int32_t nValue;
    int32_t nCol;
    int32_t nRow;
};

inline constexpr int kMaxCandidates = 361;

// BestPriorityAfter's answer when the scan finds no gap.
inline constexpr int kNoGap = 20;
// Priorities below this are urgent: Think tries only the most urgent cells,
// and one cell that is the gap of two urgent types is a double threat.
inline constexpr int kUrgentBound = 10;
// Added to the score of a cell for the player's own colour.
inline constexpr int kOwnColourBonus = 1000;
// The window sum in double-three mode of a cell that makes a three.
inline constexpr int kThreeWeight = 20000;
// The message of AddCandidate when the list is full.
inline constexpr const char* kMsgListFull = "오류!!";

// "A.I 2": ranks the gaps of twenty line patterns by urgency and tries the
// most urgent ones one stone ahead, for either colour.
//
// A player object serves one request: construct with the current cell and the
// colour to move, call ChooseMove, read (m_nMoveCol, m_nMoveRow). Trial stones
// are written into g_board and the previous code is written back before the
// operation that placed them returns, so g_board is unchanged by ChooseMove
// and by BestPriorityAfter.
//
// The candidate list is emptied only at construction and inside
// BestPriorityAfter, which restores the count but leaves the entries of its
// own scan in place; a second Think of the same object therefore starts from
// the first Think's count with those entries. Entries at m_nCandidates and
// beyond are stale.
//
// When the board has no empty cell the player has no move and answers
// m_nMoveCol = m_nMoveRow = -1.
class CRefAiPlayer2 {
public:
    CRefAiPlayer2(int nCol, int nRow, int nColour);
    virtual void Think();
    virtual ~CRefAiPlayer2();
    virtual void ScanPattern(int nType);

    void ChooseMove();
    virtual int BestPriorityAfter(int nCol, int nRow, int nColour);
    virtual int WouldMakeDoubleThree(int nColour);

    void ScanLine(int nCol, int nRow, int nColour, int nLength, int bOpen, int nExtra);
    int AddIfRoom(int nStartCol, int nStartRow, int nGapCol, int nGapRow, int nColStep,
                  int nRowStep, int nColour);
    void AddCandidate(int nCol, int nRow);

    int32_t m_nCandidates = 0;
    int32_t m_nPriority = 0;
    int m_bDoubleThreat = 0;
    Candidate m_candidates[kMaxCandidates] = {};
    int32_t m_nColour;
    int32_t m_nOpponent;
    int32_t m_nMoveCol;
    int32_t m_nMoveRow;

protected:
    // From (m_nMoveCol, m_nMoveRow) on, column by column and row by row with
    // wrap-around, to the first empty cell; (-1, -1) when there is none.
    void WalkToEmptyCell();
};

// "A.I 1": scores every empty cell against the nine-cell window patterns, once
// for its own colour and once for the opponent's, and takes the better of the
// two best cells (the opponent's on a tie). It also holds the double-three
// test that the game runs after every stone.
class CRefAiPlayer1 : public CRefAiPlayer2 {
public:
    CRefAiPlayer1(int nCol, int nRow, int nColour);
    void Think() override;
    ~CRefAiPlayer1() override;

    // Best scored cell for the colour: the last appended of the highest
    // scores; {0, -1, -1} when no empty cell scores above 0.
    virtual Candidate BestCellFor(int nColour);
    void ScoreCell(int nCol, int nRow, int nColour);
    void NormalizeWindow(int32_t window[9], int nColour);
    int MatchWindow(const int32_t window[9]);

    // TRUE (1) when more than two empty cells are three cells for nColour.
    // Leaves m_bDoubleThreeMode set when it answers TRUE.
    virtual int HasDoubleThree(int nColour);
    int IsThreeCell(int nCol, int nRow, int nColour);

    int m_bDoubleThreeMode = 0;

private:
    // Sum of MatchWindow over the four lines through the cell.
    int MatchAllLines(int nCol, int nRow, int nColour);
};

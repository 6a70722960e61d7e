#pragma once

#include "ai/reference/RefAiPlayer.h"

class CGapIndex;

// "A.I 2", as CRefAiPlayer2 describes it and with its answers and side
// effects. Think and BestPriorityAfter scan through a CGapIndex and sort with
// integer keys whenever the colours, the board and the list hold only the
// values that play produces; otherwise they are the straight player's own.
class CAiPlayer2 : public CRefAiPlayer2 {
public:
    CAiPlayer2(int nCol, int nRow, int nColour);
    void Think() override;
    ~CAiPlayer2() override;

    int BestPriorityAfter(int nCol, int nRow, int nColour) override;
    // The double-three test of CAiPlayer1.
    int WouldMakeDoubleThree(int nColour) override;

private:
    struct Trial;

    bool ListSortsByNumber() const;
    // The gaps of the index merged into the list in scan order, as
    // ScanPattern and AddCandidate would merge them.
    void MergeGaps(const CGapIndex& index);
    // The look-ahead's choice among the entries, each trial stone it asked
    // After() about appended to trials.
    Candidate ChooseByTrials(CGapIndex& index, Trial* trials, int& nTrials);
    // The entries as the last of the straight version's scans to reach each
    // would have left them.
    void RebuildScannedEntries(CGapIndex& index, const Trial* trials, int nTrials);
};

// "A.I 1", as CRefAiPlayer1 describes it and with its answers and side
// effects. BestCellFor and HasDoubleThree look windows up in the line tables
// for white and black; for any other colour they are the straight player's
// own.
class CAiPlayer1 : public CRefAiPlayer1 {
public:
    CAiPlayer1(int nCol, int nRow, int nColour);
    ~CAiPlayer1() override;

    Candidate BestCellFor(int nColour) override;
    int HasDoubleThree(int nColour) override;
    int WouldMakeDoubleThree(int nColour) override;
};

enum class AiPlayerKind { Ai1, Ai2, Ai3 };

struct AiMove {
    int nCol;
    int nRow;
};

// One request as the game makes it: a fresh "A.I 1" or "A.I 2", built with
// the current cell and the colour to move, answers with ChooseMove.
// (-1, -1) when the board has no empty cell. "A.I 3" keeps a table from move
// to move and answers through CAi3Engine instead.
AiMove ChooseAiMove(AiPlayerKind kind, int nCol, int nRow, int nColour);

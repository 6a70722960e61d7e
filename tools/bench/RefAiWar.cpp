/*
 * Writes one A.I War as lines of text by two routes. FastAiWar lets CGame play and collects its
 * observer calls, then adds fault and result. RefAiWar runs CRefWar, whose Play loop asks a
 * reference player for a cell, makes it the current cell and has Place set the stone, test it and
 * take it back if refused. CRefWar plays on the global board, which Play clears first, so games
 * have to run one after the other.
 */
#include "tools/bench/RefAiWar.h"

#include <set>

#include "ai/reference/RefAiPlayer.h"
#include "game/Game.h"
#include "rules/Board.h"
#include "rules/CellText.h"
#include "tools/common/Text.h"

namespace {

std::string ResultLine(int nWinner) {
    return "result " + (nWinner == CELL_EMPTY ? std::string("draw") : ColourWord(nWinner));
}

class CTranscript final : public CGameObserver {
public:
    void OnOpeningStone(int nCol, int nRow) override {
        lines.push_back("opening " + CellText(nCol, nRow));
    }
    void OnStonePlaced(int nCol, int nRow, int nColour) override {
        lines.push_back(ColourWord(nColour) + " " + CellText(nCol, nRow));
    }
    void OnMessage(GameMessage /*message*/, const char* text) override { lines.emplace_back(text); }

    std::vector<std::string> lines;
};

// CGame's flow of a computer game: history, current cell, refusal with
// take-back of two moves, exact five, full board and repeated states.
class CRefWar {
public:
    std::vector<std::string> Play(int nOpenCol, int nOpenRow);

private:
    bool Repeats(int nSideToMove);
    // Returns the winner, or CELL_EMPTY when the game goes on.
    int Place(int nColour);
    void TakeBack();

    std::vector<MoveRecord> m_moves;
    std::set<std::vector<int>> m_seen;
    // Where the first player starts from, whatever the opening cell; afterwards the last cell
    // played, even when its stone was refused.
    int m_nCol = 9;
    int m_nRow = 9;
    std::vector<std::string> m_lines;
};

// The state is the cells played in order, the current cell and the side to move. The insert also
// records a new state, so a turn may ask only once: a second call for the same turn would report a
// repeat.
bool CRefWar::Repeats(int nSideToMove) {
    std::vector<int> state;
    for (const MoveRecord& move : m_moves) {
        state.push_back(CellIndex(move.nCol, move.nRow));
    }
    state.push_back(CellIndex(m_nCol, m_nRow));
    state.push_back(nSideToMove);
    return !m_seen.insert(std::move(state)).second;
}

void CRefWar::TakeBack() {
    // With one move on record only that one goes. The opening stone is not in m_moves and so
    // stays.
    for (int i = 0; i < 2 && !m_moves.empty(); ++i) {
        const MoveRecord last = m_moves.back();
        SetCell(last.nCol, last.nRow, last.nPrev);
        m_moves.pop_back();
    }
}

int CRefWar::Place(int nColour) {
    // The cell's old content has to be read before SetCell overwrites it, as TakeBack restores it
    // from nPrev.
    m_moves.push_back(MoveRecord{m_nCol, m_nRow, g_board[CellIndex(m_nCol, m_nRow)]});
    SetCell(m_nCol, m_nRow, nColour);
    m_lines.push_back(ColourWord(nColour) + " " + CellText(m_nCol, m_nRow));
    // The five is tested first, so a stone that makes both a five and a double three wins.
    if (CGame::HasFive(nColour)) {
        m_lines.emplace_back(
            MessageText(nColour == CELL_WHITE ? GameMessage::WhiteWins : GameMessage::BlackWins));
        return nColour;
    }
    CRefAiPlayer1 judge(m_nCol, m_nRow, CELL_WHITE);
    if (judge.HasDoubleThree(nColour)) {
        m_lines.emplace_back(MessageText(GameMessage::DoubleThree));
        // The refused stone and the one before it go, while m_nCol and m_nRow keep the refused
        // cell. With 10 moves on record, black's 11th refused leaves 9, and as Play then changes
        // colour, white moves again.
        TakeBack();
    }
    return CELL_EMPTY;
}

std::vector<std::string> CRefWar::Play(int nOpenCol, int nOpenRow) {
    ClearBoard();
    SetCell(nOpenCol, nOpenRow, CELL_BLACK);
    m_lines.push_back("opening " + CellText(nOpenCol, nOpenRow));
    for (int colour = CELL_BLACK;; colour = OppositeColour(colour)) {
        if (!BoardHasEmptyCell() || Repeats(colour)) {
            m_lines.emplace_back(MessageText(BoardHasEmptyCell() ? GameMessage::Repetition
                                                                 : GameMessage::BoardFull));
            m_lines.push_back(ResultLine(CELL_EMPTY));
            return m_lines;
        }
        int nMoveCol = -1;
        int nMoveRow = -1;
        if (colour == CELL_BLACK) {
            CRefAiPlayer2 player(m_nCol, m_nRow, colour);
            player.ChooseMove();
            nMoveCol = player.m_nMoveCol;
            nMoveRow = player.m_nMoveRow;
        } else {
            CRefAiPlayer1 player(m_nCol, m_nRow, colour);
            player.ChooseMove();
            nMoveCol = player.m_nMoveCol;
            nMoveRow = player.m_nMoveRow;
        }
        // A negative column means no move and is tested first, so GetCell and CellText never get
        // it. Any fault ends the game as a win for the opponent.
        if (nMoveCol < 0 || GetCell(nMoveCol, nMoveRow) != CELL_EMPTY) {
            const int cell = nMoveCol < 0 ? CELL_EMPTY : GetCell(nMoveCol, nMoveRow);
            const std::string reason =
                nMoveCol < 0 ? std::string("no move")
                             : (cell == CELL_OFFBOARD ? "off-board move " : "occupied cell ") +
                                   CellText(nMoveCol, nMoveRow);
            m_lines.push_back("fault " + ColourWord(colour) + " " + reason);
            m_lines.push_back(ResultLine(OppositeColour(colour)));
            return m_lines;
        }
        m_nCol = nMoveCol;
        m_nRow = nMoveRow;
        if (const int winner = Place(colour); winner != CELL_EMPTY) {
            m_lines.push_back(ResultLine(winner));
            return m_lines;
        }
    }
}

}  // namespace

std::vector<std::string> FastAiWar(int nOpenCol, int nOpenRow) {
    CTranscript transcript;
    CGame game(&transcript);
    const GameResult result = game.OnAiWar(nOpenCol, nOpenRow);
    if (result.nFaultColour != CELL_EMPTY) {
        transcript.lines.push_back("fault " + ColourWord(result.nFaultColour) + " " +
                                   result.faultReason);
    }
    transcript.lines.push_back(ResultLine(result.nWinner));
    return transcript.lines;
}

std::vector<std::string> RefAiWar(int nOpenCol, int nOpenRow) {
    // A new CRefWar for each game, since Play clears the board but not m_moves, m_seen or m_lines.
    return CRefWar().Play(nOpenCol, nOpenRow);
}

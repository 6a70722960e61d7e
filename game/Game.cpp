#include "game/Game.h"

#include <algorithm>
#include <iterator>

#include "ai/AiPlayer.h"
#include "platform/Random.h"

namespace {

// Directions of the five test, in the order they are tried.
constexpr int kFiveDirections[8][2] = {
    {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1},
};

PlayerAnswer AnswerOf(AiMove move) {
    PlayerAnswer answer;
    if (move.nCol < 0) {
        answer.kind = PlayerAnswer::Fault;
        answer.reason = "no move";
        return answer;
    }
    answer.nCol = move.nCol;
    answer.nRow = move.nRow;
    return answer;
}

}  // namespace

const char* MessageText(GameMessage message) {
    switch (message) {
        case GameMessage::WhiteWins:
            return "흰돌이 이겼습니다..";
        case GameMessage::BlackWins:
            return "검은돌이 이겼습니다..";
        case GameMessage::DoubleThree:
            return "쌍삼이 있습니다.. 다시!!";
        case GameMessage::BoardFull:
            return "빈 곳이 없습니다.. 비겼습니다!!";
        case GameMessage::Repetition:
            return "같은 수가 되풀이됩니다.. 비겼습니다!!";
    }
    return "";
}

PlayerAnswer CAiSource::NextMove(const CGame& game, int nColour) {
    return AnswerOf(ChooseAiMove(m_kind, game.m_nCol, game.m_nRow, nColour));
}

PlayerAnswer CAi1Source::NextMove(const CGame& game, int nColour) {
    return AnswerOf(ChooseAiMove(AiPlayerKind::Ai1, game.m_nCol, game.m_nRow, nColour));
}

PlayerAnswer CAi2Source::NextMove(const CGame& game, int nColour) {
    return AnswerOf(ChooseAiMove(AiPlayerKind::Ai2, game.m_nCol, game.m_nRow, nColour));
}

CGame::CGame(CGameObserver* observer) : m_observer(observer ? observer : &m_silent) {}

void CGame::SetObserver(CGameObserver* observer) {
    m_observer = observer ? observer : &m_silent;
}

void CGame::Tell(GameMessage message) {
    m_observer->OnMessage(message, MessageText(message));
}

void CGame::NewGame(const GameSettings& settings) {
    m_settings = settings;
    NewGame();
}

void CGame::NewGame() {
    CancelReply();
    StopReplay();
    m_bPlaying = 1;
    m_observer->OnBoardReset();
    ClearBoard();
    m_opening.clear();
    if (!m_settings.m_bSolo) {
        m_nTurn = m_settings.m_bBlack ? CELL_BLACK : CELL_WHITE;
    } else if (m_settings.m_bBlack) {
        m_nTurn = CELL_BLACK;
    } else {
        m_nTurn = CELL_WHITE;
        SeedRandom();
        const int col = RandomBelow(9) + 4;
        const int row = RandomBelow(9) + 4;
        SetCell(col, row, CELL_BLACK);
        m_opening.push_back(MoveRecord{col, row, CELL_EMPTY});
        m_observer->OnOpeningStone(col, row);
    }
    m_moves.clear();
    m_nMoves = 0;
    m_nCol = 9;
    m_nRow = 9;
    m_seenStates.clear();
}

bool CGame::OnCellClicked(int nCol, int nRow) {
    if (m_bReplay || !m_bPlaying || m_bReplyPending) {
        return false;
    }
    m_nCol = nCol;
    m_nRow = nRow;
    if (GetCell(m_nCol, m_nRow) != CELL_EMPTY) {
        return false;
    }
    if (PlaceStone(m_nCol, m_nRow, m_nTurn)) {
        return true;
    }
    if (!BoardHasEmptyCell()) {
        EndInDraw(GameMessage::BoardFull);
        return true;
    }
    if (!m_settings.m_bSolo) {
        m_nTurn = OppositeColour(m_nTurn);
        return true;
    }
    if (ComputerPlayerOf(m_settings).kind == AiPlayerKind::Ai3) {
        AskForReply();
        return true;
    }
    if (ComputerMove()) {
        PlaceComputerStone();
    }
    return true;
}

void CGame::PlaceComputerStone() {
    if (PlaceStone(m_nCol, m_nRow, OppositeColour(m_nTurn)) == 0 && !BoardHasEmptyCell()) {
        EndInDraw(GameMessage::BoardFull);
    }
}

void CGame::AskForReply() {
    m_bReplyPending = true;
    m_observer->OnReplyWanted(++m_nReplyTicket, OppositeColour(m_nTurn));
}

void CGame::CancelReply() {
    if (!m_bReplyPending) {
        return;
    }
    m_bReplyPending = false;
    ++m_nReplyTicket;
    m_observer->OnReplyCancelled();
}

bool CGame::PlaceReply(int nTicket, int nCol, int nRow) {
    if (!m_bReplyPending || nTicket != m_nReplyTicket || GetCell(nCol, nRow) != CELL_EMPTY) {
        return false;
    }
    m_bReplyPending = false;
    m_nCol = nCol;
    m_nRow = nRow;
    PlaceComputerStone();
    return true;
}

int CGame::PlaceStone(int /*nCol*/, int /*nRow*/, int nColour) {
    const int c = m_nCol;
    const int r = m_nRow;
    m_moves.push_back(MoveRecord{c, r, g_board[CellIndex(c, r)]});
    ++m_nMoves;
    SetCell(c, r, nColour);
    m_observer->OnStonePlaced(c, r, nColour);

    if (HasFive(nColour)) {
        Tell(nColour == CELL_WHITE ? GameMessage::WhiteWins : GameMessage::BlackWins);
        m_bPlaying = 0;
        m_observer->OnInvalidate();
        return 2;
    }
    CAiPlayer1 judge(c, r, CELL_WHITE);
    if (judge.HasDoubleThree(nColour)) {
        Tell(GameMessage::DoubleThree);
        OnTakeBack();
    }
    return 0;
}

int CGame::HasFive(int nColour) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            if (GetCell(x, y) == nColour && IsExactFive(x, y, nColour)) {
                return 1;
            }
        }
    }
    return 0;
}

int CGame::IsExactFive(int x, int y, int nColour) {
    for (const auto& d : kFiveDirections) {
        int n = 0;
        while (n < 5 && GetCell(x + n * d[0], y + n * d[1]) == nColour) {
            ++n;
        }
        if (n < 5) {
            continue;
        }
        return GetCell(x - d[0], y - d[1]) != nColour &&
               GetCell(x + 5 * d[0], y + 5 * d[1]) != nColour;
    }
    return 0;
}

const ComputerPlayer& ComputerPlayerOf(const GameSettings& settings) {
    constexpr int last = static_cast<int>(std::size(kComputerPlayers)) - 1;
    return kComputerPlayers[std::clamp(settings.m_nAi, 0, last)];
}

bool CGame::ComputerMove() {
    const int colour = OppositeColour(m_nTurn);
    const PlayerAnswer answer =
        AnswerOf(ChooseAiMove(ComputerPlayerOf(m_settings).kind, m_nCol, m_nRow, colour));
    if (answer.kind != PlayerAnswer::Move) {
        return false;
    }
    m_nCol = answer.nCol;
    m_nRow = answer.nRow;
    return true;
}

void CGame::RemoveLastMove() {
    const MoveRecord last = m_moves.back();
    --m_nMoves;
    SetCell(last.nCol, last.nRow, last.nPrev);
    m_moves.pop_back();
}

void CGame::OnTakeBack() {
    CancelReply();
    StopReplay();
    if (m_nMoves == 0) {
        return;
    }
    m_bPlaying = 1;
    RemoveLastMove();
    if (m_nMoves > 0) {
        RemoveLastMove();
    }
    m_observer->OnRedrawStones();
}

void CGame::EndInDraw(GameMessage message) {
    Tell(message);
    m_bPlaying = 0;
    m_observer->OnInvalidate();
}

void CGame::OnReplay() {
    if (m_nMoves == 0 || m_bReplyPending) {
        return;
    }
    if (m_bReplay) {
        StopReplay();
        return;
    }
    m_bReplay = 1;
    m_nReplayPos = 0;
    m_observer->OnReplayStarted();
}

void CGame::StopReplay() {
    if (!m_bReplay) {
        return;
    }
    m_bReplay = 0;
    m_nReplayPos = 0;
    m_observer->OnReplayStopped();
    m_observer->OnRedrawStones();
}

void CGame::OnTimer() {
    if (!m_bReplay) {
        return;
    }
    if (m_nReplayPos >= m_nMoves) {
        StopReplay();
        return;
    }
    const MoveRecord& move = m_moves[static_cast<size_t>(m_nReplayPos)];
    const int colour = GetCell(move.nCol, move.nRow) == CELL_WHITE ? CELL_WHITE : CELL_BLACK;
    m_observer->OnReplayStone(move.nCol, move.nRow, colour);
    ++m_nReplayPos;
    if (m_nReplayPos == m_nMoves) {
        StopReplay();
    }
}

GameResult CGame::OnAiWar() {
    NewGame();
    SeedRandom();
    const int col = RandomBelow(9) + 4;
    const int row = RandomBelow(9) + 4;
    CAi2Source black;
    CAi1Source white;
    return RunComputerGame(col, row, black, white);
}

GameResult CGame::OnAiWar(int nOpenCol, int nOpenRow) {
    CAi2Source black;
    CAi1Source white;
    return PlayComputerGame(nOpenCol, nOpenRow, black, white);
}

GameResult CGame::PlayComputerGame(int nOpenCol, int nOpenRow, CMoveSource& black,
                                   CMoveSource& white) {
    NewGame();
    return RunComputerGame(nOpenCol, nOpenRow, black, white);
}

GameResult CGame::RunComputerGame(int nOpenCol, int nOpenRow, CMoveSource& black,
                                  CMoveSource& white) {
    m_nTurn = CELL_WHITE;
    m_bPlaying = 0;
    // With the settings of a person playing white the reset has put an
    // opening stone already; both may fall on one cell.
    if (GetCell(nOpenCol, nOpenRow) != CELL_BLACK) {
        m_opening.push_back(MoveRecord{nOpenCol, nOpenRow, CELL_EMPTY});
    }
    SetCell(nOpenCol, nOpenRow, CELL_BLACK);
    m_observer->OnOpeningStone(nOpenCol, nOpenRow);

    GameResult result;
    for (int colour = CELL_BLACK;; colour = OppositeColour(colour)) {
        // Deterministic players can fall into a cycle of refusals and
        // take-backs; a state met before ends the game as a draw.
        if (!BoardHasEmptyCell()) {
            EndInDraw(GameMessage::BoardFull);
            return result;
        }
        if (RepeatsEarlierState(colour)) {
            EndInDraw(GameMessage::Repetition);
            return result;
        }
        CMoveSource& side = colour == CELL_BLACK ? black : white;
        const PlayerAnswer answer = side.NextMove(*this, colour);
        const int cell =
            answer.kind == PlayerAnswer::Move ? GetCell(answer.nCol, answer.nRow) : CELL_EMPTY;
        if (answer.kind == PlayerAnswer::Fault || cell != CELL_EMPTY) {
            result.nFaultColour = colour;
            result.nWinner = OppositeColour(colour);
            if (answer.kind == PlayerAnswer::Fault) {
                result.faultReason = answer.reason;
            } else {
                result.faultReason =
                    std::string(cell == CELL_OFFBOARD ? "off-board move " : "occupied cell ") +
                    std::to_string(answer.nCol) + "," + std::to_string(answer.nRow);
            }
            return result;
        }
        m_nCol = answer.nCol;
        m_nRow = answer.nRow;
        if (PlaceStone(m_nCol, m_nRow, colour)) {
            result.nWinner = colour;
            return result;
        }
    }
}

bool CGame::RepeatsEarlierState(int nSideToMove) {
    std::vector<int> state;
    state.reserve(m_moves.size() * 2 + 3);
    for (const MoveRecord& move : m_moves) {
        state.push_back(CellIndex(move.nCol, move.nRow));
    }
    state.push_back(CellIndex(m_nCol, m_nRow));
    state.push_back(nSideToMove);
    return !m_seenStates.insert(std::move(state)).second;
}

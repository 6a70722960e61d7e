/*
 * Runs a game of five in a row: a person's clicks, the computer's replies, take-back, redo,
 * replay, and whole games between two move sources. Stones live on the shared board behind GetCell
 * and SetCell, while m_moves records their order and m_opening the stones outside the history.
 * Most paths that play a stone set the current cell m_nCol, m_nRow first and then call PlaceStone,
 * which judges wins and refused double threes. A.I 3 replies arrive later through the observer and
 * PlaceReply, matched by a ticket; the other players answer within the call. Anything that changes
 * the position cancels a pending reply first.
 */
#include "game/Game.h"

#include <algorithm>
#include <iterator>

#include "ai/AiPlayer.h"
#include "platform/Random.h"
#include "rules/CellText.h"

PlayerAnswer AnswerOf(AiMove move) {
    PlayerAnswer answer;
    // A negative column is the players' sign for having no move; it becomes a fault with a reason.
    if (move.nCol < 0) {
        answer.kind = PlayerAnswer::Fault;
        answer.reason = "no move";
        return answer;
    }
    answer.nCol = move.nCol;
    answer.nRow = move.nRow;
    return answer;
}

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
        case GameMessage::ForbiddenDoubleThree:
            return "삼삼 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
        case GameMessage::ForbiddenDoubleFour:
            return "사사 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
        case GameMessage::ForbiddenOverline:
            return "장목 금수입니다.. 검은돌은 여기에 둘 수 없습니다";
    }
    return "";
}

GameMessage ForbiddenMessage(RenjuForbidden forbidden) {
    switch (forbidden) {
        case RenjuForbidden::doubleFour:
            return GameMessage::ForbiddenDoubleFour;
        case RenjuForbidden::overline:
            return GameMessage::ForbiddenOverline;
        // Callers ask only about a forbidden stone, so none merely shares this branch to complete
        // the switch.
        case RenjuForbidden::doubleThree:
        case RenjuForbidden::none:
            break;
    }
    return GameMessage::ForbiddenDoubleThree;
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

// Without an observer the calls go to m_silent, so m_observer is never null and is used unchecked
// throughout.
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
    // Ending the pending reply and the replay comes first, while the old game they belong to is
    // still in place.
    CancelReply();
    StopReplay();
    m_bPlaying = 1;
    m_observer->OnBoardReset();
    ClearBoard();
    m_opening.clear();
    // Between two people m_nTurn changes with each stone. Against the computer it stays the
    // person's colour for the whole game, and SideToMove works out whose turn it is.
    if (!m_settings.m_bSolo) {
        m_nTurn = m_settings.m_bBlack ? CELL_BLACK : CELL_WHITE;
    } else if (m_settings.m_bBlack) {
        m_nTurn = CELL_BLACK;
    } else {
        m_nTurn = CELL_WHITE;
        const auto [col, row] = RandomOpening();
        SetCell(col, row, CELL_BLACK);
        // Kept out of m_moves, so that taking back can never remove the opening stone.
        m_opening.push_back(MoveRecord{col, row, CELL_EMPTY});
        m_observer->OnOpeningStone(col, row);
    }
    m_nFirstColour = m_nTurn;
    m_moves.clear();
    m_nMoves = 0;
    m_nCol = 9;
    m_nRow = 9;
    m_seenStates.clear();
    m_redo.clear();
}

// Returns whether the click had an effect. Clicks during a replay, after the end, or while a reply
// is awaited change nothing.
bool CGame::OnCellClicked(int nCol, int nRow) {
    if (m_bReplay || !m_bPlaying || m_bReplyPending) {
        return false;
    }
    // Told before the current cell moves: the refused stone leaves no trace.
    if (const RenjuForbidden forbidden = ForbiddenStone(m_rule, nCol, nRow, m_nTurn);
        forbidden != RenjuForbidden::none) {
        Tell(ForbiddenMessage(forbidden));
        return true;
    }
    m_nCol = nCol;
    m_nRow = nRow;
    if (GetCell(m_nCol, m_nRow) != CELL_EMPTY) {
        return false;
    }
    if (PlaceStone(m_nCol, m_nRow, m_nTurn)) {
        return true;
    }
    // A refused stone also ends up here with 0 from PlaceStone, but its cell is empty again, so it
    // cannot cause a draw.
    if (!BoardHasEmptyCell()) {
        EndInDraw(GameMessage::BoardFull);
        return true;
    }
    if (!m_settings.m_bSolo) {
        // Also right after a refusal that took back two stones: the opponent's last stone went
        // too, so the opponent moves again. The same holds for the computer's reply below.
        m_nTurn = OppositeColour(m_nTurn);
        return true;
    }
    ComputerReplies();
    return true;
}

void CGame::ComputerReplies() {
    // A.I 3 is only asked here, and its stone comes later through PlaceReply. The other players
    // choose and place their stone before this method returns.
    if (ComputerPlayerOf(m_settings).kind == AiPlayerKind::Ai3) {
        AskForReply();
        return;
    }
    if (ComputerMove()) {
        PlaceComputerStone();
    }
}

void CGame::PlaceComputerStone() {
    if (PlaceStone(m_nCol, m_nRow, OppositeColour(m_nTurn)) == 0 && !BoardHasEmptyCell()) {
        EndInDraw(GameMessage::BoardFull);
    }
}

void CGame::AskForReply() {
    // Set before the observer is told, so that an answer given from inside OnReplyWanted would
    // already be accepted.
    m_bReplyPending = true;
    m_observer->OnReplyWanted(++m_nReplyTicket, OppositeColour(m_nTurn));
}

void CGame::CancelReply() {
    if (!m_bReplyPending) {
        return;
    }
    m_bReplyPending = false;
    // Makes the ticket handed out stale. If request 4 is cancelled the counter goes to 5 and the
    // next request is 6, so a late answer to 4 is turned away by PlaceReply.
    ++m_nReplyTicket;
    m_observer->OnReplyCancelled();
}

bool CGame::PlaceReply(int nTicket, int nCol, int nRow) {
    // A wrong ticket or a taken cell is rejected without touching the state, so the current
    // request stays open for a proper answer.
    if (!m_bReplyPending || nTicket != m_nReplyTicket || GetCell(nCol, nRow) != CELL_EMPTY) {
        return false;
    }
    m_bReplyPending = false;
    m_nCol = nCol;
    m_nRow = nRow;
    PlaceComputerStone();
    return true;
}

// Plays on the current cell, not on the arguments, so callers must set m_nCol and m_nRow before
// the call. Returns 2 for a win and 0 otherwise. A refused double three also gives 0; a caller
// that must know finds the cell empty again.
int CGame::PlaceStone(int /*nCol*/, int /*nRow*/, int nColour) {
    const int c = m_nCol;
    const int r = m_nRow;
    // A new stone starts another line of play, so the moves taken back no longer fit the board.
    m_redo.clear();
    // The old content is saved before SetCell overwrites it; RemoveLastMove puts it back.
    m_moves.push_back(MoveRecord{c, r, g_board[CellIndex(c, r)]});
    ++m_nMoves;
    SetCell(c, r, nColour);
    m_observer->OnStonePlaced(c, r, nColour);

    // The win is tested before the double three, so a stone that does both wins and is not
    // refused.
    if (StoneWins(m_rule, c, r, nColour)) {
        Tell(nColour == CELL_WHITE ? GameMessage::WhiteWins : GameMessage::BlackWins);
        m_bPlaying = 0;
        m_observer->OnInvalidate();
        return 2;
    }
    if (!FactsOf(m_rule).refusesDoubleThree) {
        return 0;
    }
    // The judge counts again only along the lines of the cells changed since
    // the last test, as a rule the player's own test of this stone.
    CAiPlayer1 judge(c, r, CELL_WHITE);
    if (judge.HasDoubleThree(nColour)) {
        Tell(GameMessage::DoubleThree);
        // Removes this stone and the one before it, so the opponent has to find another move as
        // well.
        TakeBackLastTwo();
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

int CGame::MakesFive(int nCol, int nRow, int nColour) {
    return MakesExactFive(nCol, nRow, nColour);
}

int CGame::IsExactFive(int x, int y, int nColour) {
    return IsExactFiveAt(x, y, nColour);
}

const ComputerPlayer& ComputerPlayerOf(const GameSettings& settings) {
    constexpr int last = static_cast<int>(std::size(kComputerPlayers)) - 1;
    // An index outside the table is pulled to its nearest end: -1, which a combo box gives without
    // a selection, means the first player.
    return kComputerPlayers[std::clamp(settings.m_nAi, 0, last)];
}

bool ChoosesRule(const GameSettings& settings) {
    return !settings.m_bSolo || ComputerPlayerOf(settings).playsEveryRule;
}

GameRule RuleOfSettings(const GameSettings& settings) {
    // The chosen rule counts only where it may be chosen. With Renju set and a computer player
    // that does not play every rule, the game is played under Duvo.
    return ChoosesRule(settings) ? settings.m_rule : GameRule::Duvo;
}

std::vector<MoveRecord> CGame::FiveCells(int nColour) {
    for (int x = 0; x < BOARD_SIZE; ++x) {
        for (int y = 0; y < BOARD_SIZE; ++y) {
            for (const auto& d : kFiveDirections) {
                int n = 0;
                // Counting stops at six, enough to tell an exact five from a longer run. In a row
                // of six the first cell counts 6 and fails; the second counts 5, but the cell
                // before it has the same colour, so it fails too.
                while (n < 6 && GetCell(x + n * d[0], y + n * d[1]) == nColour) {
                    ++n;
                }
                if (n == 5 && GetCell(x - d[0], y - d[1]) != nColour) {
                    std::vector<MoveRecord> cells;
                    for (int i = 0; i < 5; ++i) {
                        cells.push_back(MoveRecord{x + i * d[0], y + i * d[1], CELL_EMPTY});
                    }
                    return cells;
                }
            }
        }
    }
    return {};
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

// Needs at least one move in the history. It tells the observer nothing, so callers can remove
// several stones and ask for one redraw.
void CGame::RemoveLastMove() {
    const MoveRecord last = m_moves.back();
    --m_nMoves;
    SetCell(last.nCol, last.nRow, last.nPrev);
    m_moves.pop_back();
}

void CGame::OnTakeBack() {
    // The computer has not answered the person's last stone yet: that stone
    // alone goes, and the person moves again.
    const bool bWaiting = m_bReplyPending;
    CancelReply();
    const size_t nTaken = bWaiting ? 1 : 2;
    std::vector<SgfMove> taken;
    // With fewer moves than are to be taken the list starts at 0: a single stone and nTaken = 2
    // give a group of one. The colours come from the board, so this must run before the stones are
    // removed.
    for (size_t i = m_moves.size() >= nTaken ? m_moves.size() - nTaken : 0; i < m_moves.size();
         ++i) {
        const MoveRecord& move = m_moves[i];
        taken.push_back(SgfMove{GetCell(move.nCol, move.nRow), move.nCol, move.nRow});
    }
    if (bWaiting) {
        RemoveLastMove();
        m_observer->OnRedrawStones();
    } else {
        TakeBackLastTwo();
    }
    if (!taken.empty()) {
        // Each take-back is one group, so one redo brings back just what it removed. Stored before
        // the computer may be asked to move, as a stone placed then clears the list.
        m_redo.push_back(std::move(taken));
    }
    ReplyIfComputerToMove();
}

int CGame::SideToMove() const {
    if (!m_settings.m_bSolo) {
        return m_nTurn;
    }
    if (m_moves.empty()) {
        return m_nFirstColour;
    }
    const MoveRecord& last = m_moves.back();
    // Against the computer m_nTurn does not change, so the side follows from the colour of the
    // last stone on the board.
    return OppositeColour(GetCell(last.nCol, last.nRow));
}

// Gets the computer going when a change of position leaves it to move, for example after an odd
// number of stones was taken back. It does nothing between two people, after the end, in a replay,
// or with a request already open.
void CGame::ReplyIfComputerToMove() {
    if (!m_settings.m_bSolo || !m_bPlaying || m_bReplay || m_bReplyPending ||
        SideToMove() == m_nTurn) {
        return;
    }
    if (!m_moves.empty()) {
        // The built-in players start from the current cell, which may still point at a stone that
        // has been removed.
        m_nCol = m_moves.back().nCol;
        m_nRow = m_moves.back().nRow;
    }
    ComputerReplies();
}

void CGame::TakeBackLastTwo() {
    StopReplay();
    if (m_nMoves == 0) {
        return;
    }
    // Taking back stones of a finished game opens it again. With an empty history the early return
    // leaves the state alone.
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
    // The same command starts and stops the replay.
    if (m_bReplay) {
        StopReplay();
        return;
    }
    m_bReplay = 1;
    m_nReplayPos = 0;
    m_observer->OnReplayStarted();
}

void CGame::StopReplay() {
    // Callers need not check for a replay: without one this returns and the observer hears
    // nothing.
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
    // Counted before it is shown, so that the step is drawn whole.
    const MoveRecord& move = m_moves[static_cast<size_t>(m_nReplayPos++)];
    // The replay changes only what the observer shows. The board keeps the final position, so each
    // stone's colour can be read from it.
    const int colour = GetCell(move.nCol, move.nRow) == CELL_WHITE ? CELL_WHITE : CELL_BLACK;
    m_observer->OnReplayStone(move.nCol, move.nRow, colour);
    // Stops with the last stone and not a tick later: with three moves the third tick shows the
    // third stone and ends the replay.
    if (m_nReplayPos == m_nMoves) {
        StopReplay();
    }
}

GameResult CGame::OnAiWar() {
    NewGame();
    const auto [col, row] = RandomOpening();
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
                                   CMoveSource& white, int nMaxRequests) {
    NewGame();
    return RunComputerGame(nOpenCol, nOpenRow, black, white, nMaxRequests);
}

GameResult CGame::PlayComputerGame(const std::vector<SgfMove>& setup, CMoveSource& black,
                                   CMoveSource& white, int nMaxRequests) {
    NewGame();
    BeginComputerGame(setup, nMaxRequests);
    return FinishComputerGame(black, white);
}

GameResult CGame::RunComputerGame(int nOpenCol, int nOpenRow, CMoveSource& black,
                                  CMoveSource& white, int nMaxRequests) {
    BeginComputerGame(nOpenCol, nOpenRow, nMaxRequests);
    return FinishComputerGame(black, white);
}

// Each step either asks one side for a move or ends the game. Sides that keep answering are
// bounded by the request limit, the full board and the repetition test in StepComputerGame.
GameResult CGame::FinishComputerGame(CMoveSource& black, CMoveSource& white) {
    for (;;) {
        if (std::optional<GameResult> result = StepComputerGame(black, white)) {
            return *result;
        }
    }
}

std::pair<int, int> CGame::RandomOpening() {
    SeedRandom();
    const int col = RandomBelow(kOpeningSide) + kOpeningFirst;
    const int row = RandomBelow(kOpeningSide) + kOpeningFirst;
    return {col, row};
}

void CGame::BeginComputerGame(int nOpenCol, int nOpenRow, int nMaxRequests) {
    m_nTurn = CELL_WHITE;
    m_nFirstColour = CELL_BLACK;
    m_bPlaying = 0;
    m_nComputerColour = CELL_BLACK;
    m_nComputerRequests = 0;
    m_nMaxRequests = nMaxRequests;
    // With the settings of a person playing white the reset has put an
    // opening stone already; both may fall on one cell.
    if (GetCell(nOpenCol, nOpenRow) != CELL_BLACK) {
        m_opening.push_back(MoveRecord{nOpenCol, nOpenRow, CELL_EMPTY});
    }
    SetCell(nOpenCol, nOpenRow, CELL_BLACK);
    m_observer->OnOpeningStone(nOpenCol, nOpenRow);
}

void CGame::BeginComputerGame(const std::vector<SgfMove>& setup, int nMaxRequests) {
    // What a reset may have put for a person playing white goes first.
    for (const MoveRecord& stone : m_opening) {
        SetCell(stone.nCol, stone.nRow, CELL_EMPTY);
    }
    m_opening.clear();
    m_nTurn = CELL_WHITE;
    // The side to move follows from the number of set-up stones alone, not from their colours:
    // none or two make black move, three make white move.
    m_nFirstColour = setup.size() % 2 == 0 ? CELL_BLACK : CELL_WHITE;
    m_bPlaying = 0;
    m_nComputerColour = m_nFirstColour;
    m_nComputerRequests = 0;
    m_nMaxRequests = nMaxRequests;
    for (const SgfMove& stone : setup) {
        m_opening.push_back(MoveRecord{stone.nCol, stone.nRow, CELL_EMPTY});
        SetCell(stone.nCol, stone.nRow, stone.nColour);
    }
    m_observer->OnSetupStones(setup);
}

// Asks one side for one move and plays it. Gives the result when the game is over and nothing
// while it goes on. A broken answer ends the game as a win for the other side.
std::optional<GameResult> CGame::StepComputerGame(CMoveSource& black, CMoveSource& white) {
    const int colour = m_nComputerColour;
    const int nRequests = m_nComputerRequests;
    // The turn and the count advance before the move is known; after a refused stone the turn is
    // worked out again at the end.
    m_nComputerColour = OppositeColour(colour);
    ++m_nComputerRequests;
    GameResult result;
    if (!BoardHasEmptyCell()) {
        EndInDraw(GameMessage::BoardFull);
        result.end = GameEnd::BoardFull;
        return result;
    }
    // Compares the number of earlier requests: with a limit of 3 the steps counted 0, 1 and 2 may
    // ask, and the fourth ends in a draw.
    if (nRequests == m_nMaxRequests) {
        EndInDraw(GameMessage::Repetition);
        result.end = GameEnd::RequestLimit;
        return result;
    }
    CMoveSource& side = colour == CELL_BLACK ? black : white;
    const PlayerAnswer answer = side.NextMove(*this, colour);
    const int cell =
        answer.kind == PlayerAnswer::Move ? GetCell(answer.nCol, answer.nRow) : CELL_EMPTY;
    // An answer that is no move and a move to a cell that is not empty are both faults. GetCell
    // gives CELL_OFFBOARD outside the board, so such a move is caught here before it can index
    // anything.
    if (answer.kind != PlayerAnswer::Move || cell != CELL_EMPTY) {
        result.nFaultColour = colour;
        result.nWinner = OppositeColour(colour);
        result.end = answer.kind == PlayerAnswer::Timeout ? GameEnd::Timeout : GameEnd::Fault;
        if (answer.kind != PlayerAnswer::Move) {
            result.faultReason = answer.reason;
        } else {
            result.faultReason =
                std::string(cell == CELL_OFFBOARD ? "off-board move " : "occupied cell ") +
                CellText(answer.nCol, answer.nRow);
        }
        return result;
    }
    // A refusal takes two stones back, so a position comes again. A
    // player that answers there with the stone refused before would go
    // round for ever (the built-in players always do).
    std::vector<int> state = CurrentState(colour);
    const int nAnswer = CellIndex(answer.nCol, answer.nRow);
    const auto seen = m_seenStates.find(state);
    // Coming back to a position is no draw by itself; only a stone already refused in exactly this
    // state is.
    if (seen != m_seenStates.end() && seen->second.count(nAnswer)) {
        EndInDraw(GameMessage::Repetition);
        result.end = GameEnd::Repetition;
        return result;
    }
    m_nCol = answer.nCol;
    m_nRow = answer.nRow;
    // A forbidden stone is played, so that the record shows it, and loses.
    const RenjuForbidden forbidden = ForbiddenStone(m_rule, m_nCol, m_nRow, colour);
    if (PlaceStone(m_nCol, m_nRow, colour)) {
        result.nWinner = colour;
        result.end = GameEnd::Five;
        return result;
    }
    if (forbidden != RenjuForbidden::none) {
        result.nFaultColour = colour;
        result.nWinner = OppositeColour(colour);
        result.end = GameEnd::Forbidden;
        result.faultReason = "forbidden stone " + std::to_string(m_nCol) + "," +
                             std::to_string(m_nRow) + ": " + ForbiddenName(forbidden);
        return result;
    }
    // An empty cell after PlaceStone means the stone was refused and taken back. The answer is
    // remembered under the state in which it was given.
    if (GetCell(m_nCol, m_nRow) == CELL_EMPTY) {
        m_seenStates[std::move(state)].insert(nAnswer);
        // A refusal of the first stone after set-up stones takes only that
        // one back, and the same side moves again.
        m_nComputerColour = m_moves.empty()
                                ? m_nFirstColour
                                : OppositeColour(GetCell(m_moves.back().nCol, m_moves.back().nRow));
    }
    return std::nullopt;
}

std::vector<int> CGame::RefusedCells(int nSideToMove) const {
    const auto seen = m_seenStates.find(CurrentState(nSideToMove));
    return seen == m_seenStates.end() ? std::vector<int>{}
                                      : std::vector<int>(seen->second.begin(), seen->second.end());
}

std::vector<int> CGame::VetoedCells(int nSideToMove) const {
    // The state after a move W: this history and W, W as the current cell,
    // the opponent to move.
    const size_t n = m_moves.size();
    std::vector<int> cells;
    for (const auto& [state, refused] : m_seenStates) {
        // With n moves played such a state has n + 3 entries: the n cells, W, W again as the
        // current cell, and the side to move. After two moves a and b it reads a, b, W, W,
        // opponent.
        if (state.size() != n + 3 || state[n] != state[n + 1] ||
            state[n + 2] != OppositeColour(nSideToMove)) {
            continue;
        }
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) {
            same = state[i] == CellIndex(m_moves[i].nCol, m_moves[i].nRow);
        }
        if (same) {
            // Some refused answer is on record in that state, so W is reported whichever stone it
            // was.
            cells.push_back(state[n]);
        }
    }
    return cells;
}

std::vector<int> CGame::CurrentState(int nSideToMove) const {
    std::vector<int> state;
    state.reserve(m_moves.size() + 2);
    for (const MoveRecord& move : m_moves) {
        state.push_back(CellIndex(move.nCol, move.nRow));
    }
    // The current cell belongs to the state because the built-in players choose by it: the same
    // stones with another current cell may get another answer.
    state.push_back(CellIndex(m_nCol, m_nRow));
    state.push_back(nSideToMove);
    return state;
}

void CGame::OnRedo() {
    CancelReply();
    StopReplay();
    if (m_redo.empty()) {
        return;
    }
    const std::vector<SgfMove> moves = std::move(m_redo.back());
    m_redo.pop_back();
    for (const SgfMove& move : moves) {
        // The stones go straight onto the board and not through PlaceStone, which would clear
        // m_redo and report wins and refusals again. Their cells were empty before, so that is the
        // content to restore.
        m_moves.push_back(MoveRecord{move.nCol, move.nRow, CELL_EMPTY});
        SetCell(move.nCol, move.nRow, move.nColour);
    }
    m_nMoves = static_cast<int>(m_moves.size());
    // A group on the redo list is never empty, as OnTakeBack stores only groups that hold a stone.
    m_nCol = moves.back().nCol;
    m_nRow = moves.back().nRow;
    // A win or a full board that was taken back ends the game again.
    m_bPlaying = !HasWin(m_rule, CELL_BLACK) && !HasWin(m_rule, CELL_WHITE) && BoardHasEmptyCell();
    m_observer->OnRedrawStones();
    ReplyIfComputerToMove();
}

void CGame::ContinueFrom(int nMoves) {
    // Keeps the first nMoves stones, from 0 up to one less than are played; keeping all of them
    // would change nothing and is ignored.
    if (nMoves < 0 || nMoves >= m_nMoves) {
        return;
    }
    CancelReply();
    StopReplay();
    const MoveRecord& next = m_moves[static_cast<size_t>(nMoves)];
    // The stone that came next shows who is to move. Its colour must be read before the loop
    // removes it from the board, and `next` refers to an entry the loop deletes. Of 10 moves,
    // ContinueFrom(4) removes the fifth to the tenth and gives the turn to the fifth stone's
    // colour.
    const int side = GetCell(next.nCol, next.nRow);
    while (m_nMoves > nMoves) {
        RemoveLastMove();
    }
    if (m_moves.empty()) {
        m_nFirstColour = side;
    }
    // Against the computer m_nTurn must remain the person's colour. If the computer is to move
    // there, the call at the end asks it.
    if (!m_settings.m_bSolo) {
        m_nTurn = side;
    }
    m_nCol = m_moves.empty() ? 9 : m_moves.back().nCol;
    m_nRow = m_moves.empty() ? 9 : m_moves.back().nRow;
    // An earlier position has no five and an empty cell: the game is on.
    m_bPlaying = 1;
    m_redo.clear();
    m_observer->OnRedrawStones();
    ReplyIfComputerToMove();
}

// Replaces the whole position by a recorded one, with the colours as given and no test for wins or
// refusals; bPlaying decides whether play goes on. m_settings and m_rule are left alone, and no
// reply is requested here.
void CGame::LoadGame(const std::vector<SgfMove>& setup, const std::vector<SgfMove>& moves,
                     int nTurn, bool bPlaying, int nSideToMove) {
    CancelReply();
    StopReplay();
    m_observer->OnBoardReset();
    ClearBoard();
    m_opening.clear();
    m_moves.clear();
    for (const SgfMove& stone : setup) {
        SetCell(stone.nCol, stone.nRow, stone.nColour);
        m_opening.push_back(MoveRecord{stone.nCol, stone.nRow, CELL_EMPTY});
    }
    for (const SgfMove& move : moves) {
        m_moves.push_back(MoveRecord{move.nCol, move.nRow, CELL_EMPTY});
        SetCell(move.nCol, move.nRow, move.nColour);
    }
    m_nMoves = static_cast<int>(m_moves.size());
    m_nCol = moves.empty() ? 9 : moves.back().nCol;
    m_nRow = moves.empty() ? 9 : moves.back().nRow;
    m_nTurn = nTurn;
    // With moves in the record its first stone tells who began; nSideToMove counts only for a
    // record without moves.
    m_nFirstColour = moves.empty() ? nSideToMove : moves.front().nColour;
    m_bPlaying = bPlaying;
    // Refusals and taken-back stones belong to the game that was replaced.
    m_seenStates.clear();
    m_redo.clear();
    m_observer->OnRedrawStones();
}

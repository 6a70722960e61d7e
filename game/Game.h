#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "game/Sgf.h"
#include "rules/Board.h"
#include "rules/Rules.h"

// The computer players a person can choose, in the setup dialog's order.
// "A.I 3" replies later: the game asks its observer for the stone (see
// CGame::IsReplyPending); the other two answer at once. The older two know
// only this game's rule.
struct ComputerPlayer {
    const char* name;
    AiPlayerKind kind;
    bool playsEveryRule;
};
inline constexpr ComputerPlayer kComputerPlayers[] = {
    {"A.I 1", AiPlayerKind::Ai1, false},
    {"A.I 2", AiPlayerKind::Ai2, false},
    {"A.I 3", AiPlayerKind::Ai3, true},
};

// The choices of the setup dialog. The defaults are the dialog's, and those
// of a game started from a file that names no settings.
struct GameSettings {
    int m_bSolo = 1;   // 1: one person against the computer; 0: two people
    int m_bBlack = 1;  // against the computer: the person's colour; else who starts
    int m_nAi = 0;     // index into kComputerPlayers; out of range counts as the last
    // The rule chosen; it holds only where it can be played (RuleOfSettings).
    GameRule m_rule = GameRule::Duvo;
};

// The computer player of the settings.
const ComputerPlayer& ComputerPlayerOf(const GameSettings& settings);
// Whether the settings' game can be played under another rule than this
// game's own: between two people, or against a player of every rule.
bool ChoosesRule(const GameSettings& settings);
// The rule a game of the settings is played under: the chosen one where it
// can be, else this game's own.
GameRule RuleOfSettings(const GameSettings& settings);

enum class GameMessage {
    WhiteWins,
    BlackWins,
    DoubleThree,
    BoardFull,
    Repetition,
    // A person's black stone that renju forbids, refused: it is not placed.
    ForbiddenDoubleThree,
    ForbiddenDoubleFour,
    ForbiddenOverline,
};

const char* MessageText(GameMessage message);
// The refusal of a forbidden stone of that kind (not none).
GameMessage ForbiddenMessage(RenjuForbidden forbidden);

// What the game tells the window (or a test, or the match runner). Every call
// comes from inside a game operation; a message returns when its box closes.
class CGameObserver {
public:
    virtual ~CGameObserver() = default;

    // A new game: the pictures are to be reloaded, the board picture empty.
    virtual void OnBoardReset() {}
    // A black stone put on the board outside the history: draw it into the
    // board picture without updating the screen.
    virtual void OnOpeningStone(int /*nCol*/, int /*nRow*/) {}
    // Set-up stones of both colours put on the board outside the history at
    // the start of a computer game, in the order given.
    virtual void OnSetupStones(const std::vector<SgfMove>& /*stones*/) {}
    // A stone of the history: draw it and show the picture at once, with the
    // last-move frame around it.
    virtual void OnStonePlaced(int /*nCol*/, int /*nRow*/, int /*nColour*/) {}
    // A modal message box with the application title and an OK button.
    virtual void OnMessage(GameMessage /*message*/, const char* /*text*/) {}
    // Rebuild the board picture from g_board and repaint.
    virtual void OnRedrawStones() {}
    // Repaint the whole view from the board picture.
    virtual void OnInvalidate() {}
    // A replay starts: start the 500 ms timer and reload the board picture
    // with only the stones outside the history (the screen keeps the old
    // position until the first step).
    virtual void OnReplayStarted() {}
    // One replay step: draw the stone into the picture and show it, no frame.
    virtual void OnReplayStone(int /*nCol*/, int /*nRow*/, int /*nColour*/) {}
    // The replay ends: stop the timer. A full redraw follows.
    virtual void OnReplayStopped() {}
    // The computer's reply is to come from outside the game flow: find the
    // stone of nColour for the game as it is now and hand it to
    // CGame::PlaceReply with the ticket.
    virtual void OnReplyWanted(int /*nTicket*/, int /*nColour*/) {}
    // The reply asked for will not be placed any more: stop looking for it.
    virtual void OnReplyCancelled() {}
};

// One answer of a player in a computer game. A fault or a time-out loses the
// game for the side that gave it (used by engines driven from outside).
struct PlayerAnswer {
    enum Kind { Move, Fault, Timeout } kind = Move;
    int nCol = -1;
    int nRow = -1;
    std::string reason;
};

// A player's move as an answer: no move, on a full board, is a fault.
PlayerAnswer AnswerOf(AiMove move);

class CGame;

// Chooses the stones of one side of a computer-versus-computer game.
class CMoveSource {
public:
    virtual ~CMoveSource() = default;
    // Asked only while an empty cell is left, for the stone of nColour. The
    // game's current cell (m_nCol, m_nRow) is the last stone placed or
    // refused.
    virtual PlayerAnswer NextMove(const CGame& game, int nColour) = 0;
};

// A built-in player, "A.I 1" or "A.I 2"; "A.I 3" is CAi3MoveSource.
class CAiSource final : public CMoveSource {
public:
    explicit CAiSource(AiPlayerKind kind) : m_kind(kind) {}
    PlayerAnswer NextMove(const CGame& game, int nColour) override;

private:
    AiPlayerKind m_kind;
};

// The built-in players: black "A.I 2" and white "A.I 1" in an A.I War.
class CAi1Source final : public CMoveSource {
public:
    PlayerAnswer NextMove(const CGame& game, int nColour) override;
};
class CAi2Source final : public CMoveSource {
public:
    PlayerAnswer NextMove(const CGame& game, int nColour) override;
};

// How a computer game ended.
enum class GameEnd {
    Five,
    Fault,         // an answer that is no move on an empty cell
    Timeout,       // a player out of time
    BoardFull,     // a draw
    Repetition,    // a draw: a stone refused again in a position seen before
    RequestLimit,  // a draw: the answers one game allows without an end
    Forbidden,     // a stone the rule forbids (renju's of black): it loses
};

struct GameResult {
    int nWinner = CELL_EMPTY;  // CELL_BLACK, CELL_WHITE, or CELL_EMPTY for a draw
    int nFaultColour = CELL_EMPTY;
    std::string faultReason;
    GameEnd end = GameEnd::BoardFull;
};

// The flow of one game without its window: the move history, the current
// cell, the turn and the replay position, kept in step with g_board.
//
// Invariants: m_nMoves == m_moves.size(); the history lists the stones on the
// board in the order they were placed, except an opening stone, which is never
// recorded; its cells are distinct. Every stone goes through PlaceStone, which
// records it before writing it, except the moves of a game read from a record
// and moves put back after a take-back. The current cell (m_nCol, m_nRow) is
// (9, 9) before the first stone of every new game; the opening stone and
// take-backs never move it, except that a computer that is to move after one
// answers the last stone of the history, and ContinueFrom moves it to the
// last stone kept. While m_bReplay is set,
// m_nReplayPos <= m_nMoves, the number of stones the replay shows.
// The redo list holds what take-backs removed since the last stone was
// placed, the latest take-back last.
// While a reply is pending, the game is on and not replayed, and the last
// stone of the history is the person's. Against the computer the sides
// alternate in the history, so its last stone says who is to move.
class CGame {
public:
    explicit CGame(CGameObserver* observer = nullptr);

    void SetObserver(CGameObserver* observer);

    // The settings of the last setup dialog; NewGame reads them.
    GameSettings m_settings;

    // The rule the game is played under, this game's own unless set: what
    // wins, whether a double three is refused, and which stones lose.
    void SetRule(GameRule rule) { m_rule = rule; }
    GameRule GetRule() const { return m_rule; }

    void NewGame();
    void NewGame(const GameSettings& settings);

    // A click on cell (nCol, nRow); the window has turned the point into the
    // cell. Returns false when the click was ignored. A stone the rule
    // forbids is refused with its message and leaves the game as it was.
    bool OnCellClicked(int nCol, int nRow);

    // Places a stone of nColour on the current cell. 2 when it won under the
    // rule (this game's: exactly five); 0 otherwise, also when it was refused
    // for a double three and taken back with the move before it.
    int PlaceStone(int nCol, int nRow, int nColour);

    static int HasFive(int nColour);
    // The stones of an exact five of nColour; empty when there is none.
    static std::vector<MoveRecord> FiveCells(int nColour);
    static int IsExactFive(int x, int y, int nColour);
    // HasFive after a stone of nColour on (nCol, nRow), on a board where
    // nColour had no five before it (so in every game that is on).
    static int MakesFive(int nCol, int nRow, int nColour);

    // Asks the player of the settings for its reply to the current cell and
    // makes the reply the current cell; false when it had no move.
    bool ComputerMove();

    // Removes the last two moves (one when only one is recorded); while the
    // computer's reply is pending, only the person's stone that waits for
    // it. A computer that is then to move replies.
    void OnTakeBack();
    // Puts back what the last take-back removed, as long as no stone has
    // been placed since; a computer that is then to move replies.
    void OnRedo();
    // Drops the moves after the first nMoves of the history and goes on
    // from the position they leave, the side that moved next there to move;
    // as after a take-back, a computer that is then to move replies. What
    // was dropped cannot be put back.
    void ContinueFrom(int nMoves);

    // The computer's reply to the current cell, as after a person's click.
    void ComputerReplies();

    // A game read from a record: the set-up stones (outside the history) and
    // the moves, m_nTurn and the side to move; the rules have been checked.
    void LoadGame(const std::vector<SgfMove>& setup, const std::vector<SgfMove>& moves, int nTurn,
                  bool bPlaying, int nSideToMove);

    // Whose stone comes next: between two people m_nTurn; against the
    // computer the other colour than the last stone of the history, and
    // with no history the side that moves first.
    int SideToMove() const;
    // Against the computer, while the game is on: when the computer is to
    // move, its reply, as after a person's click.
    void ReplyIfComputerToMove();

    // Whether the computer owes its reply to the person's last stone; until
    // it comes, clicks and replays are ignored. A new game or a take-back
    // cancels it.
    bool IsReplyPending() const { return m_bReplyPending; }
    // Places the reply asked for with the ticket, as ComputerMove's answer
    // would be placed. False, with nothing placed, when that request is no
    // longer pending or the cell is not empty.
    bool PlaceReply(int nTicket, int nCol, int nRow);

    // Starts a replay, or stops a running one.
    void OnReplay();
    // One replay step; the window's timer calls it every 500 ms.
    void OnTimer();
    void StopReplay();

    // A whole computer-versus-computer game from a random opening stone.
    GameResult OnAiWar();
    // The same from a given opening stone.
    GameResult OnAiWar(int nOpenCol, int nOpenRow);
    // The same loop with any two players. A side whose stone was refused is
    // asked again; the game is drawn when a side, asked in a position it was
    // asked in before, answers a stone already refused there, or after
    // nMaxRequests answers (no game without refusals needs more than 360).
    static constexpr int kMaxRequests = 4 * BOARD_CELLS;
    GameResult PlayComputerGame(int nOpenCol, int nOpenRow, CMoveSource& black, CMoveSource& white,
                                int nMaxRequests = kMaxRequests);
    // The same from set-up stones of both colours on distinct cells, with no
    // five among them; the side to move follows from their count: black
    // after an even count.
    GameResult PlayComputerGame(const std::vector<SgfMove>& setup, CMoveSource& black,
                                CMoveSource& white, int nMaxRequests = kMaxRequests);

    // A computer game a step at a time, for a window that shows every stone:
    // BeginComputerGame after NewGame puts the opening stone; each
    // StepComputerGame asks one player and places its stone, and returns the
    // result once the game has ended.
    void BeginComputerGame(int nOpenCol, int nOpenRow, int nMaxRequests = kMaxRequests);
    void BeginComputerGame(const std::vector<SgfMove>& setup, int nMaxRequests = kMaxRequests);
    std::optional<GameResult> StepComputerGame(CMoveSource& black, CMoveSource& white);
    // A random opening cell of an A.I War, in this square both ways.
    static constexpr int kOpeningFirst = 4;
    static constexpr int kOpeningLast = 12;
    static constexpr int kOpeningSide = kOpeningLast - kOpeningFirst + 1;
    static std::pair<int, int> RandomOpening();

    int GetMoveCount() const { return m_nMoves; }
    const std::vector<MoveRecord>& GetMoves() const { return m_moves; }
    // The stones of this game that are not in the history: the opening stone
    // of a game against the computer or of a computer game (black), or the
    // set-up stones of a record (either colour).
    const std::vector<MoveRecord>& GetOpeningStones() const { return m_opening; }
    // The cells (CellIndex) of the side's stones refused before in the state
    // the game is in now; answering one of them again ends the game drawn.
    std::vector<int> RefusedCells(int nSideToMove) const;
    // The side's moves in the state the game is in now that the opponent
    // answered with a refused stone: playing one again lets the opponent
    // give that answer again and draw.
    std::vector<int> VetoedCells(int nSideToMove) const;

    std::vector<MoveRecord> m_moves;
    int m_nMoves = 0;
    int m_nCol = 9;
    int m_nRow = 9;
    int m_bPlaying = 1;
    int m_nTurn = CELL_WHITE;
    int m_bReplay = 0;
    int m_nReplayPos = 0;

private:
    GameResult RunComputerGame(int nOpenCol, int nOpenRow, CMoveSource& black, CMoveSource& white,
                               int nMaxRequests = kMaxRequests);
    GameResult FinishComputerGame(CMoveSource& black, CMoveSource& white);
    void RemoveLastMove();
    void TakeBackLastTwo();
    void EndInDraw(GameMessage message);
    void Tell(GameMessage message);
    std::vector<int> CurrentState(int nSideToMove) const;
    void PlaceComputerStone();
    void AskForReply();
    void CancelReply();

    std::vector<MoveRecord> m_opening;
    GameRule m_rule = GameRule::Duvo;
    CGameObserver m_silent;
    CGameObserver* m_observer;
    // The states of this game in which a computer player's stone was refused
    // (history, current cell and side to move), with the cells refused there.
    std::map<std::vector<int>, std::set<int>> m_seenStates;
    // The side a computer game asks next, the answers so far and their bound.
    int m_nComputerColour = CELL_BLACK;
    int m_nComputerRequests = 0;
    // The side to move while the history is empty.
    int m_nFirstColour = CELL_BLACK;
    int m_nMaxRequests = kMaxRequests;
    std::vector<std::vector<SgfMove>> m_redo;
    // A reply asked of the observer; each request and each cancel takes a
    // new ticket, so that an answer to an older one is known.
    bool m_bReplyPending = false;
    int m_nReplyTicket = 0;
};

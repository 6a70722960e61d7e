#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ai/AiPlayer.h"
#include "tools/brain/BrainPlayer.h"

// The brain side of the Gomocup protocol: one of the computer players, behind
// a CBrainPlayer, driven one line at a time by a manager. Nothing here reads or writes a file
// descriptor; the executables feed standard input through CBrainLineReader into CBrainProtocol and
// write its answers; a second thread reads while the brain thinks and hands the lines over through
// a CBrainInbox.

// One command line as the reader delivers it: the text without its line
// terminator, or, for a line longer than the cap, no text and bOverlong set.
struct BrainLine {
    std::string text;
    bool bOverlong = false;
};

// Splits a byte stream into lines. CR LF, LF and CR all end a line; lines
// that are empty or hold only spaces and tabs are dropped. A line longer than
// the cap is delivered once, as an overlong marker, and its bytes are
// discarded up to the next terminator, so the lines after it keep their
// place. The result depends only on the concatenated bytes, not on how they
// are split into Feed calls.
class CBrainLineReader {
public:
    static constexpr std::size_t kMaxLineLength = 64 * 1024;

    explicit CBrainLineReader(std::size_t nMaxLength = kMaxLineLength);

    // Appends the lines completed by these bytes.
    void Feed(std::string_view bytes, std::vector<BrainLine>& lines);
    // End of input: appends the last line when it had no terminator.
    void Finish(std::vector<BrainLine>& lines);

private:
    void EndLine(std::vector<BrainLine>& lines);

    std::size_t m_nMaxLength;
    std::string m_partial;
    bool m_bOverlong = false;
};

// The protocol state of one brain: whether a game was started, the position
// it keeps for itself, its colour in the current game, and an INFO error
// waiting to be reported.
//
// The position is kept by owner (own stone, opponent's stone), not by colour.
// The colour is fixed at the first move request of a game (BEGIN, TURN or
// BOARD) and kept until the next START, RECTSTART or RESTART: black, unless
// the brain has fewer stones on the board asked about than its opponent, then
// white. For every request the position is loaded into g_board with the own
// stones in that colour and the opponent's stones (field-3 cells among them)
// in the other one. A rejected command never changes the position.
//
// Between BOARD and DONE the lines are stones, except that INFO is handled as
// at any time and any other command word abandons the unfinished position,
// unanswered, and is then handled itself. A bad INFO value is answered with
// an ERROR before whatever answers the next line that is not INFO.
class CBrainProtocol {
public:
    explicit CBrainProtocol(AiPlayerKind player);
    explicit CBrainProtocol(std::unique_ptr<CBrainPlayer> player);

    const CBrainPlayer& Player() const { return *m_player; }

    // A flag that another thread may set to have a move answered at once
    // with the best one found so far; none by default.
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    // END, STOP and YXSTOP: the lines that end a search in progress.
    static bool Interrupts(const BrainLine& line);

    // Handles one line and appends the answer lines, without terminators.
    void HandleLine(const BrainLine& line, std::vector<std::string>& out);
    void HandleLine(std::string_view line, std::vector<std::string>& out);

    // END was received; every later line is ignored.
    bool Finished() const { return m_bFinished; }

    // What the brain names itself in its ABOUT answer.
    std::string AboutLine() const;

private:
    enum Owner : uint8_t { kEmpty = 0, kOwn = 1, kOpponent = 2 };
    using Position = std::array<uint8_t, 361>;

    struct BoardLine {
        int nCol;
        int nRow;
        int nField;
    };

    // One handler per command word, given the text after the word.
    using Handler = void (CBrainProtocol::*)(std::string_view args, std::vector<std::string>& out);
    struct Command {
        const char* word;
        Handler handler;
        bool bNeedsGame;  // refused before the first START
    };
    static const Command* FindCommand(std::string_view word);

    void HandleCommand(std::string_view line, std::vector<std::string>& out);
    void HandleEnd(std::string_view args, std::vector<std::string>& out);
    void HandleAbout(std::string_view args, std::vector<std::string>& out);
    void HandleInfo(std::string_view args, std::vector<std::string>& out);
    // A player's complaint about an INFO value, on the line of the bad ones.
    void AddInfoError(const std::string& complaint);
    void HandleStop(std::string_view args, std::vector<std::string>& out);
    void HandleBoard(std::string_view args, std::vector<std::string>& out);
    void HandleStart(std::string_view args, std::vector<std::string>& out);
    void HandleRectStart(std::string_view args, std::vector<std::string>& out);
    void HandleRestart(std::string_view args, std::vector<std::string>& out);
    void HandleBegin(std::string_view args, std::vector<std::string>& out);
    void HandleTurn(std::string_view args, std::vector<std::string>& out);
    void HandleTakeBack(std::string_view args, std::vector<std::string>& out);
    // The X,Y of TURN and TAKEBACK; false after answering an ERROR.
    bool ParseCellArgs(const char* command, std::string_view args, int& nCol, int& nRow,
                       std::vector<std::string>& out);

    // A bad INFO value is answered at the next line that is not INFO.
    void ReportInfoError(std::vector<std::string>& out);
    void HandleBoardLine(const BrainLine& line, std::vector<std::string>& out);
    void FinishBoard(std::vector<std::string>& out);
    void NewGame();
    // Chooses, answers and places the brain's move for the position held,
    // with (nCol, nRow) as the player's cell.
    void AnswerMove(int nCol, int nRow, std::vector<std::string>& out);

    std::unique_ptr<CBrainPlayer> m_player;
    const std::atomic<bool>* m_stop = nullptr;
    bool m_bStarted = false;
    bool m_bFinished = false;
    Position m_position{};
    int m_nOwnColour = 0;  // 0 until the first move request of the game
    std::string m_pendingError;

    // Between BOARD and DONE.
    bool m_bInBoard = false;
    bool m_bBoardBad = false;
    std::string m_boardError;
    std::vector<BoardLine> m_boardLines;
    std::array<bool, 361> m_boardCells{};  // the cells of m_boardLines
};

// The lines on their way from the thread that reads them to the one that
// handles them, in their order. A line that interrupts (END, STOP, YXSTOP)
// raises the stop flag as it comes in, so that the move being thought about,
// and any asked for before it, is answered at once; the flag comes down when
// the last such line is taken. Every other line, INFO among them, waits for
// the answer, so a setting told during a search counts from the next one.
// Lines beyond kMaxQueuedBytes wait in the reader until the handler catches
// up. Pop does not wait while a line is there, so one thread may do both.
class CBrainInbox {
public:
    static constexpr std::size_t kMaxQueuedBytes = std::size_t{1} << 20;

    // Adds the lines; false once the handler has shut the inbox.
    bool Push(std::vector<BrainLine>& lines);
    // The input ended after the lines pushed.
    void Close();
    // The next line, waiting for one; false when the input has ended and
    // every line was taken, or the inbox was shut.
    bool Pop(BrainLine& line);
    // The handler is done: Push refuses and a waiting Push returns.
    void Shut();
    const std::atomic<bool>& StopFlag() const { return m_stop; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<BrainLine> m_lines;
    std::size_t m_nBytes = 0;
    int m_nInterrupts = 0;
    bool m_bClosed = false;
    bool m_bShut = false;
    std::atomic<bool> m_stop{false};
};

// A whole session without I/O: the answers to every line of the input, each
// ended by LF, up to END or the end of the input.
std::string RunBrainSession(AiPlayerKind player, std::string_view input);

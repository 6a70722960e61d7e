#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"

class CMatchPrinter;

// A brain executable run as a child process, one protocol line at a time.
// Owns the process and both pipe ends; the destructor ends the brain.
//
// The brain leads a process group of its own, and every way of ending it
// ends the whole group, so that nothing it started outlives it. Only its
// three standard descriptors reach it. Writes to it never block: a brain
// that does not read its input fails a write at the deadline.
class CBrainProcess {
public:
    using Clock = std::chrono::steady_clock;

    CBrainProcess() = default;
    ~CBrainProcess();
    CBrainProcess(const CBrainProcess&) = delete;
    CBrainProcess& operator=(const CBrainProcess&) = delete;

    // Starts the program; false with a reason when it cannot be run.
    bool Start(const std::string& path, std::string& error);
    bool Running() const { return m_pid > 0; }

    // The line and its CR LF, all written before the deadline; false also
    // once a signal to end the run was caught.
    bool Send(const std::string& line, Clock::time_point deadline);

    // A line longer than this is no answer.
    static constexpr size_t kMaxLineLength = 64 * 1024;

    enum class ReadStatus { Line, Timeout, Closed, Overlong };
    // The next line that is not blank, without its terminator, when it
    // arrives before the deadline. Throws CInterrupted once a signal to end
    // the run was caught.
    ReadStatus ReadLine(std::string& line, Clock::time_point deadline);

    // Sends END, and kills the group when the brain has not gone within a
    // second, or at once after a signal to end the run.
    void Stop();
    // Kills the group at once.
    void Kill();

private:
    void CloseFds();
    void EndGroup();

    pid_t m_pid = -1;
    int m_toBrain = -1;
    int m_fromBrain = -1;
    std::string m_pending;
    size_t m_nScanned = 0;  // bytes of m_pending known to hold no terminator
};

// One side of a match played by a brain over the Gomocup protocol. The brain
// gets a BOARD of every stone in the order played (opening stones first, as
// given) for
// its first request and whenever the history is not what it last saw plus the
// opponent's one new stone, that is after every refusal; otherwise a TURN
// with the opponent's last stone. Every request is preceded by the time left.
//
// While it thinks a brain may write MESSAGE, DEBUG, ERROR and UNKNOWN lines:
// they go to the game's notes and it goes on thinking. At the turn's limit
// it is sent YXSTOP and has the grace time left to answer; a brain that
// never answers loses on time, and the reason quotes its last ERROR.
class CBrainSource final : public CMoveSource {
public:
    // The brain is told the rule after START, and nThreads (when above 0) as
    // INFO thread_num.
    CBrainSource(std::string path, int nTurnMs, GameRule rule = GameRule::Duvo, int nThreads = 0);

    // Starts the brain if it is not running and begins a game on a 19 × 19
    // board. False with a reason when the brain cannot play; it is then no
    // longer running.
    bool StartGame(std::string& error);

    PlayerAnswer NextMove(const CGame& game, int nColour) override;

    // After a fault the brain is not trusted with another line: it is killed,
    // and the next game starts it afresh.
    void EndAfterFault() { m_process.Kill(); }

    const std::string& Path() const { return m_path; }

    // Where the lines besides answers go, a number of them each game.
    void KeepLinesIn(CMatchPrinter* pNotes) { m_pNotes = pNotes; }

private:
    using Clock = CBrainProcess::Clock;

    Clock::time_point Deadline() const;
    bool WaitForOk(Clock::time_point deadline, std::string& error);
    bool SendRequest(const CGame& game, int nColour, const std::vector<int>& history,
                     Clock::time_point deadline);
    PlayerAnswer ReadMove(int nColour, size_t nMove, Clock::time_point limit,
                          Clock::time_point deadline);
    PlayerAnswer Lost(PlayerAnswer::Kind kind, std::string reason);
    void Keep(int nColour, size_t nMove, std::string_view line);

    std::string m_path;
    int m_nTurnMs;
    GameRule m_rule;
    int m_nThreads;
    CBrainProcess m_process;
    bool m_bKnowsPosition = false;
    std::vector<int> m_known;  // cells of the history as the brain last saw it
    CMatchPrinter* m_pNotes = nullptr;
    int m_nKept = 0;  // lines kept in this game
};

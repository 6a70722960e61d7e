#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/Game.h"

// A brain executable run as a child process, one protocol line at a time.
// Owns the process and both pipe ends; the destructor ends the brain.
class CBrainProcess {
public:
    CBrainProcess() = default;
    ~CBrainProcess();
    CBrainProcess(const CBrainProcess&) = delete;
    CBrainProcess& operator=(const CBrainProcess&) = delete;

    // Starts the program; false with a reason when it cannot be run.
    bool Start(const std::string& path, std::string& error);
    bool Running() const { return m_pid > 0; }

    bool Send(const std::string& line);

    enum class ReadStatus { Line, Timeout, Closed };
    // The next line, without its terminator, when it arrives before the
    // deadline.
    ReadStatus ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline);

    // Asks the brain to end, and kills it when it does not go within a second.
    void Stop();
    void Kill();

private:
    void CloseFds();

    pid_t m_pid = -1;
    int m_toBrain = -1;
    int m_fromBrain = -1;
    std::string m_pending;
};

// One side of a match played by a brain over the Gomocup protocol. The brain
// gets a BOARD of every stone in the order played (opening stones first) for
// its first request and whenever the history is not what it last saw plus the
// opponent's one new stone, that is after every refusal; otherwise a TURN
// with the opponent's last stone.
class CBrainSource final : public CMoveSource {
public:
    CBrainSource(std::string path, int nTurnMs);

    // Starts the brain if it is not running and begins a game on a 19 × 19
    // board. False with a reason when the brain cannot play.
    bool StartGame(std::string& error);

    PlayerAnswer NextMove(const CGame& game, int nColour) override;

    const std::string& Path() const { return m_path; }

private:
    std::chrono::steady_clock::time_point Deadline() const;
    bool WaitForOk(std::string& error);
    PlayerAnswer ReadMove();
    PlayerAnswer Lost(std::string reason);

    std::string m_path;
    int m_nTurnMs;
    CBrainProcess m_process;
    bool m_bKnowsPosition = false;
    std::vector<int> m_known;  // cells of the history as the brain last saw it
};

#include "BrainSource.h"

#include "MatchRunner.h"
#include "tools/common/Text.h"
#include "tools/common/WriteAll.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// Managers allow a brain this much beyond its turn time.
constexpr int kToleranceMs = 1500;

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Lines a brain may write before its answer.
bool IsChatter(const std::string& line) {
    for (const char* word : {"MESSAGE", "DEBUG", "ERROR", "UNKNOWN"}) {
        if (StartsWithWord(line, word)) {
            return true;
        }
    }
    return false;
}

// "X,Y" with decimal numbers of up to six digits, so that an answer a little
// off the board is told from garbage; a sign or a longer number is garbage.
bool ParseMove(std::string_view line, int& x, int& y) {
    const std::string_view text = Trim(line);
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 >= text.size()) {
        return false;
    }
    return ParseDecimal(Trim(text.substr(0, comma)), 6, x) &&
           ParseDecimal(Trim(text.substr(comma + 1)), 6, y);
}

}  // namespace

CBrainProcess::~CBrainProcess() {
    Stop();
}

void CBrainProcess::CloseFds() {
    CloseFd(m_toBrain);
    CloseFd(m_fromBrain);
}

bool CBrainProcess::Start(const std::string& path, std::string& error) {
    Kill();
    m_pending.clear();
    int toBrain[2];
    int fromBrain[2];
    int status[2];
    if (pipe2(toBrain, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pipe2(fromBrain, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(toBrain[0]);
        close(toBrain[1]);
        return false;
    }
    if (pipe2(status, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        for (int fd : {toBrain[0], toBrain[1], fromBrain[0], fromBrain[1]}) {
            close(fd);
        }
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toBrain[0], 0);
        dup2(fromBrain[1], 1);
        // Brains may write to standard error; it is not part of their answers.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, 2);
        }
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        const int code = errno;
        [[maybe_unused]] ssize_t w = write(status[1], &code, sizeof code);
        _exit(127);
    }
    close(toBrain[0]);
    close(fromBrain[1]);
    close(status[1]);
    if (pid < 0) {
        error = std::strerror(errno);
        close(toBrain[1]);
        close(fromBrain[0]);
        close(status[0]);
        return false;
    }
    int code = 0;
    const ssize_t n = read(status[0], &code, sizeof code);
    close(status[0]);
    m_pid = pid;
    m_toBrain = toBrain[1];
    m_fromBrain = fromBrain[0];
    if (n == static_cast<ssize_t>(sizeof code)) {
        error = std::strerror(code);
        Kill();
        return false;
    }
    return true;
}

bool CBrainProcess::Send(const std::string& line) {
    if (m_toBrain < 0) {
        return false;
    }
    return WriteAll(m_toBrain, line + "\r\n");
}

CBrainProcess::ReadStatus CBrainProcess::ReadLine(std::string& line,
                                                  std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const size_t end = m_pending.find_first_of("\r\n");
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            size_t next = end + 1;
            if (m_pending[end] == '\r' && next < m_pending.size() && m_pending[next] == '\n') {
                ++next;
            }
            m_pending.erase(0, next);
            if (Trim(line).empty()) {
                continue;
            }
            return ReadStatus::Line;
        }
        if (m_fromBrain < 0) {
            return ReadStatus::Closed;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return ReadStatus::Timeout;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        pollfd fd{m_fromBrain, POLLIN, 0};
        const int ready = poll(&fd, 1, static_cast<int>(wait.count()) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;  // the deadline test above decides
        }
        char buffer[4096];
        const ssize_t r = read(m_fromBrain, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            CloseFd(m_fromBrain);
            if (!m_pending.empty()) {
                line = m_pending;
                m_pending.clear();
                return ReadStatus::Line;
            }
            return ReadStatus::Closed;
        }
        m_pending.append(buffer, static_cast<size_t>(r));
    }
}

void CBrainProcess::Stop() {
    if (m_pid <= 0) {
        CloseFds();
        return;
    }
    Send("END");
    CloseFds();
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
}

void CBrainProcess::Kill() {
    CloseFds();
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

CBrainSource::CBrainSource(std::string path, int nTurnMs)
    : m_path(std::move(path)), m_nTurnMs(nTurnMs) {}

std::chrono::steady_clock::time_point CBrainSource::Deadline() const {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nTurnMs + kToleranceMs);
}

bool CBrainSource::WaitForOk(std::string& error) {
    const auto deadline = Deadline();
    std::string line;
    for (;;) {
        switch (m_process.ReadLine(line, deadline)) {
            case CBrainProcess::ReadStatus::Timeout:
                error = "no answer to START";
                m_process.Kill();
                return false;
            case CBrainProcess::ReadStatus::Closed:
                error = "exited before answering START";
                m_process.Kill();
                return false;
            case CBrainProcess::ReadStatus::Line:
                break;
        }
        if (Trim(line) == "OK") {
            return true;
        }
        if (StartsWithWord(line, "ERROR") || StartsWithWord(line, "UNKNOWN")) {
            error = "refused START: " + line;
            return false;
        }
        if (!IsChatter(line)) {
            error = "answered START with '" + line + "'";
            return false;
        }
    }
}

bool CBrainSource::StartGame(std::string& error) {
    m_bKnowsPosition = false;
    m_known.clear();
    if (!m_process.Running() && !m_process.Start(m_path, error)) {
        return false;
    }
    if (!m_process.Send("START 19") || !WaitForOk(error)) {
        if (error.empty()) {
            error = "does not take commands";
        }
        return false;
    }
    m_process.Send("INFO timeout_turn " + std::to_string(m_nTurnMs));
    m_process.Send("INFO rule 1");
    return true;
}

PlayerAnswer CBrainSource::Lost(std::string reason) {
    m_process.Kill();
    PlayerAnswer answer;
    answer.kind = PlayerAnswer::Fault;
    answer.reason = std::move(reason);
    return answer;
}

PlayerAnswer CBrainSource::ReadMove() {
    const auto deadline = Deadline();
    std::string line;
    for (;;) {
        switch (m_process.ReadLine(line, deadline)) {
            case CBrainProcess::ReadStatus::Timeout:
                return Lost("timeout");
            case CBrainProcess::ReadStatus::Closed:
                return Lost("exited");
            case CBrainProcess::ReadStatus::Line:
                break;
        }
        if (IsChatter(line)) {
            continue;
        }
        PlayerAnswer answer;
        if (!ParseMove(line, answer.nCol, answer.nRow)) {
            std::string shown = line.substr(0, 40);
            for (char& c : shown) {
                if (static_cast<unsigned char>(c) < 0x20) {
                    c = '?';
                }
            }
            return Lost("garbage '" + shown + "'");
        }
        return answer;
    }
}

PlayerAnswer CBrainSource::NextMove(const CGame& game, int nColour) {
    if (!m_process.Running()) {
        return Lost("not running");
    }
    std::vector<int> history;
    for (const MoveRecord& move : game.GetMoves()) {
        history.push_back(CellIndex(move.nCol, move.nRow));
    }
    const bool oneNewStone = m_bKnowsPosition && history.size() == m_known.size() + 1 &&
                             std::equal(m_known.begin(), m_known.end(), history.begin());
    bool sent = true;
    if (oneNewStone) {
        const MoveRecord& last = game.GetMoves().back();
        sent =
            m_process.Send("TURN " + std::to_string(last.nCol) + "," + std::to_string(last.nRow));
    } else {
        sent = m_process.Send("BOARD");
        auto field = [nColour](int colour) { return colour == nColour ? ",1" : ",2"; };
        for (const MoveRecord& stone : game.GetOpeningStones()) {
            sent = sent && m_process.Send(std::to_string(stone.nCol) + "," +
                                          std::to_string(stone.nRow) + field(CELL_BLACK));
        }
        for (const MoveRecord& move : game.GetMoves()) {
            sent =
                sent && m_process.Send(std::to_string(move.nCol) + "," + std::to_string(move.nRow) +
                                       field(GetCell(move.nCol, move.nRow)));
        }
        sent = sent && m_process.Send("DONE");
    }
    if (!sent) {
        return Lost("exited");
    }
    PlayerAnswer answer = ReadMove();
    if (answer.kind == PlayerAnswer::Move) {
        m_bKnowsPosition = true;
        m_known = std::move(history);
        if (GetCell(answer.nCol, answer.nRow) != CELL_OFFBOARD) {
            m_known.push_back(CellIndex(answer.nCol, answer.nRow));
        }
    }
    return answer;
}

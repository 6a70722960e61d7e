#include "BrainSource.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <thread>

#include "MatchRunner.h"
#include "Signals.h"
#include "rules/CellText.h"
#include "tools/common/Text.h"
#include "tools/common/WriteAll.h"

namespace {

// Managers allow a brain this much beyond its turn time.
constexpr int kToleranceMs = 1500;
// What a brain is told when a limit does not apply.
constexpr const char* kNoTimeLimit = "2147483647";
// Brain text repeated in a fault reason.
constexpr size_t kMaxShown = 40;
// Lines besides answers that a game's record keeps of each brain, and how
// much of each.
constexpr int kMaxKeptLines = 100;
constexpr size_t kMaxKeptText = 120;

using Clock = CBrainProcess::Clock;

void CloseFd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// "X,Y" with decimal numbers of any size and sign, so that every answer off
// the board is told from garbage; a number too large for an int leaves the
// cell unknown (bFar).
bool ParseMove(std::string_view line, int& x, int& y, bool& bFar) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    const Number col = ParseNumber(Trim(line.substr(0, comma)), INT_MIN, INT_MAX, x);
    const Number row = ParseNumber(Trim(line.substr(comma + 1)), INT_MIN, INT_MAX, y);
    bFar = col == Number::OutOfRange || row == Number::OutOfRange;
    return col != Number::Bad && row != Number::Bad;
}

enum class Wait { Ready, Timeout, Woken };

// Until the descriptor is ready, the deadline passes or a signal is caught.
Wait WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        if (CaughtSignal() != 0) {
            return Wait::Woken;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            return Wait::Timeout;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        pollfd fds[2] = {{fd, events, 0}, {WakeFd(), POLLIN, 0}};
        if (poll(fds, 2, wait > 60000 ? 60000 : static_cast<int>(wait)) > 0 &&
            fds[0].revents != 0) {
            return Wait::Ready;
        }
    }
}

// Lines a brain may write while it thinks; none of them is an answer.
bool IsAside(std::string_view line) {
    for (const char* word : {"MESSAGE", "DEBUG", "ERROR", "UNKNOWN"}) {
        if (StartsWithWord(line, word)) {
            return true;
        }
    }
    return false;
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
    m_nScanned = 0;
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
    pid_t pid = -1;
    {
        // The child never leaves this block: it runs the brain or exits.
        const CEndSignalsHeld held;
        pid = fork();
        if (pid == 0) {
            held.InChild();
            setpgid(0, 0);
            dup2(toBrain[0], 0);
            dup2(fromBrain[1], 1);
            // Brains may write to standard error; it is not part of their answers.
            const int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) {
                dup2(devNull, 2);
            }
            // Whatever this process inherited without close-on-exec (a record
            // file of the caller's, say) stays here.
            if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
                for (int fd = 3; fd < 4096; ++fd) {
                    fcntl(fd, F_SETFD, FD_CLOEXEC);
                }
            }
            // The runner ignores SIGPIPE and SIGXFSZ for itself only.
            signal(SIGPIPE, SIG_DFL);
            signal(SIGXFSZ, SIG_DFL);
            char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
            execv(path.c_str(), argv);
            const int code = errno;
            [[maybe_unused]] ssize_t w = write(status[1], &code, sizeof code);
            _exit(127);
        }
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
    // Also here, so that the group exists before any kill of it.
    setpgid(pid, pid);
    int code = 0;
    ssize_t n = 0;
    do {
        n = read(status[0], &code, sizeof code);
    } while (n < 0 && errno == EINTR);
    close(status[0]);
    m_pid = pid;
    m_toBrain = toBrain[1];
    m_fromBrain = fromBrain[0];
    fcntl(m_toBrain, F_SETFL, fcntl(m_toBrain, F_GETFL) | O_NONBLOCK);
    if (n == static_cast<ssize_t>(sizeof code)) {
        error = std::strerror(code);
        Kill();
        return false;
    }
    return true;
}

bool CBrainProcess::Send(const std::string& line, Clock::time_point deadline) {
    return m_toBrain >= 0 && WriteAll(m_toBrain, line + "\r\n", deadline, WakeFd());
}

CBrainProcess::ReadStatus CBrainProcess::ReadLine(std::string& line, Clock::time_point deadline) {
    for (;;) {
        const size_t end = m_pending.find_first_of("\r\n", m_nScanned);
        if (end != std::string::npos) {
            line = m_pending.substr(0, end);
            size_t next = end + 1;
            if (m_pending[end] == '\r' && next < m_pending.size() && m_pending[next] == '\n') {
                ++next;
            }
            m_pending.erase(0, next);
            m_nScanned = 0;
            if (Trim(line).empty()) {
                continue;
            }
            return line.size() > kMaxLineLength ? ReadStatus::Overlong : ReadStatus::Line;
        }
        m_nScanned = m_pending.size();
        if (m_pending.size() > kMaxLineLength) {
            return ReadStatus::Overlong;
        }
        if (m_fromBrain < 0) {
            return ReadStatus::Closed;
        }
        switch (WaitFor(m_fromBrain, POLLIN, deadline)) {
            case Wait::Woken:
                throw CInterrupted{};
            case Wait::Timeout:
                return ReadStatus::Timeout;
            case Wait::Ready:
                break;
        }
        char buffer[4096];
        const ssize_t r = read(m_fromBrain, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            CloseFd(m_fromBrain);
            if (!Trim(m_pending).empty()) {
                line = std::move(m_pending);
                m_pending.clear();
                m_nScanned = 0;
                return ReadStatus::Line;
            }
            return ReadStatus::Closed;
        }
        m_pending.append(buffer, static_cast<size_t>(r));
    }
}

void CBrainProcess::EndGroup() {
    // The leader may be gone already; its group can still hold the processes
    // it started.
    kill(-m_pid, SIGKILL);
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

void CBrainProcess::Stop() {
    if (m_pid <= 0) {
        CloseFds();
        return;
    }
    // A run that was told to end gives no grace.
    if (CaughtSignal() != 0) {
        Kill();
        return;
    }
    const auto grace = Clock::now() + std::chrono::seconds(1);
    Send("END", grace);
    CloseFds();
    while (Clock::now() < grace && CaughtSignal() == 0) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            kill(-m_pid, SIGKILL);
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EndGroup();
}

void CBrainProcess::Kill() {
    CloseFds();
    if (m_pid > 0) {
        EndGroup();
    }
}

CBrainSource::CBrainSource(std::string path, int nTurnMs, GameRule rule, int nThreads)
    : m_path(std::move(path)), m_nTurnMs(nTurnMs), m_rule(rule), m_nThreads(nThreads) {}

Clock::time_point CBrainSource::Deadline() const {
    return Clock::now() + std::chrono::milliseconds(m_nTurnMs + kToleranceMs);
}

bool CBrainSource::WaitForOk(Clock::time_point deadline, std::string& error) {
    // A brain reports a bad INFO value at its next command, which can be the
    // START of the next game: an ERROR before OK refuses START only when no
    // OK follows.
    std::string refusal;
    std::string line;
    for (;;) {
        switch (m_process.ReadLine(line, deadline)) {
            case CBrainProcess::ReadStatus::Timeout:
                error = refusal.empty() ? "no answer to START" : "refused START: " + refusal;
                return false;
            case CBrainProcess::ReadStatus::Closed:
                error =
                    refusal.empty() ? "exited before answering START" : "refused START: " + refusal;
                return false;
            case CBrainProcess::ReadStatus::Overlong:
                error = "answered START with a line too long";
                return false;
            case CBrainProcess::ReadStatus::Line:
                break;
        }
        if (Trim(line) == "OK") {
            return true;
        }
        if (StartsWithWord(line, "ERROR") || StartsWithWord(line, "UNKNOWN")) {
            refusal = Printable(line, kMaxShown);
        } else if (!StartsWithWord(line, "MESSAGE") && !StartsWithWord(line, "DEBUG")) {
            error = "answered START with '" + Printable(line, kMaxShown) + "'";
            return false;
        }
    }
}

bool CBrainSource::StartGame(std::string& error) {
    m_bKnowsPosition = false;
    m_known.clear();
    m_nKept = 0;
    if (!m_process.Running() && !m_process.Start(m_path, error)) {
        return false;
    }
    const auto deadline = Deadline();
    // What real managers tell a brain after START. No limit is kept on a
    // whole game or on memory. This game's rule is exactly five with the
    // double three refused.
    const RuleFacts& rule = FactsOf(m_rule);
    std::vector<std::string> lines = {
        "INFO timeout_turn " + std::to_string(m_nTurnMs),
        "INFO timeout_match 0",
        "INFO max_memory 0",
        "INFO rule " + std::to_string(rule.gomocupRule),
    };
    if (rule.refusesDoubleThree) {
        lines.push_back("INFO doublethree 1");
    }
    if (m_nThreads > 0) {
        lines.push_back("INFO thread_num " + std::to_string(m_nThreads));
    }
    bool ok = m_process.Send("START 19", deadline) && WaitForOk(deadline, error);
    for (const std::string& line : lines) {
        ok = ok && m_process.Send(line, deadline);
    }
    if (!ok) {
        ThrowIfInterrupted();
        if (error.empty()) {
            error = "does not take commands";
        }
        m_process.Kill();
    }
    return ok;
}

PlayerAnswer CBrainSource::Lost(PlayerAnswer::Kind kind, std::string reason) {
    m_process.Kill();
    PlayerAnswer answer;
    answer.kind = kind;
    answer.reason = std::move(reason);
    return answer;
}

void CBrainSource::Keep(int nColour, size_t nMove, std::string_view line) {
    if (!m_pNotes || m_nKept > kMaxKeptLines) {
        return;
    }
    const std::string side = ColourWord(nColour);
    m_pNotes->AddNote(++m_nKept > kMaxKeptLines ? side + ": more lines, not kept"
                                                : side + " at move " + std::to_string(nMove) +
                                                      ": " + Printable(Trim(line), kMaxKeptText));
}

PlayerAnswer CBrainSource::ReadMove(int nColour, size_t nMove, Clock::time_point limit,
                                    Clock::time_point deadline) {
    std::string line;
    bool bSuggested = false;
    // Asked to answer at once, a brain has no limit to be stopped at.
    bool bStopped = m_nTurnMs == 0;
    std::string lastError;
    auto quoted = [&](const char* reason) {
        return lastError.empty() ? std::string(reason)
                                 : std::string(reason) + " after '" + lastError + "'";
    };
    PlayerAnswer answer;
    for (;;) {
        const CBrainProcess::ReadStatus status =
            m_process.ReadLine(line, bStopped ? deadline : limit);
        if (status == CBrainProcess::ReadStatus::Timeout && !bStopped) {
            // Its time is up: a brain that knows YXSTOP answers with the best
            // move it has, within the grace. One that does not may say so.
            bStopped = true;
            if (!m_process.Send("YXSTOP", deadline)) {
                ThrowIfInterrupted();
            }
            continue;
        }
        switch (status) {
            case CBrainProcess::ReadStatus::Timeout:
                return Lost(PlayerAnswer::Timeout, quoted("timeout"));
            case CBrainProcess::ReadStatus::Closed:
                return Lost(PlayerAnswer::Fault, quoted("exited"));
            case CBrainProcess::ReadStatus::Overlong:
                return Lost(PlayerAnswer::Fault, "line too long");
            case CBrainProcess::ReadStatus::Line:
                break;
        }
        if (IsAside(line)) {
            Keep(nColour, nMove, line);
            if (StartsWithWord(line, "ERROR")) {
                lastError = Printable(Trim(line), kMaxShown);
            }
            continue;
        }
        const bool bSuggestion = StartsWithWord(line, "SUGGEST");
        const std::string_view text = bSuggestion ? Trim(line).substr(7) : std::string_view(line);
        int nCol = 0;
        int nRow = 0;
        bool bFar = false;
        if (!ParseMove(text, nCol, nRow, bFar) || (bSuggestion && bSuggested)) {
            return Lost(PlayerAnswer::Fault, "garbage '" + Printable(line, kMaxShown) + "'");
        }
        if (bFar) {
            return Lost(PlayerAnswer::Fault, "off-board move " + Printable(Trim(text), kMaxShown));
        }
        if (bSuggestion) {
            // The protocol's answer to a suggestion; the brain then plays it.
            bSuggested = true;
            answer.nCol = nCol;
            answer.nRow = nRow;
            if (!m_process.Send("PLAY " + CellText(nCol, nRow), deadline)) {
                ThrowIfInterrupted();
                return Lost(PlayerAnswer::Timeout, "timeout writing to the brain");
            }
            continue;
        }
        if (bSuggested && (nCol != answer.nCol || nRow != answer.nRow)) {
            return Lost(PlayerAnswer::Fault, "answered PLAY " + CellText(answer.nCol, answer.nRow) +
                                                 " with '" + Printable(line, kMaxShown) + "'");
        }
        answer.nCol = nCol;
        answer.nRow = nRow;
        return answer;
    }
}

bool CBrainSource::SendRequest(const CGame& game, int nColour, const std::vector<int>& history,
                               Clock::time_point deadline) {
    const bool oneNewStone = m_bKnowsPosition && history.size() == m_known.size() + 1 &&
                             std::equal(m_known.begin(), m_known.end(), history.begin());
    if (!m_process.Send(std::string("INFO time_left ") + kNoTimeLimit, deadline)) {
        return false;
    }
    if (oneNewStone) {
        const MoveRecord& last = game.GetMoves().back();
        return m_process.Send("TURN " + CellText(last.nCol, last.nRow), deadline);
    }
    // One write for the whole position.
    std::string board = "BOARD";
    auto add = [&](const MoveRecord& stone, int colour) {
        board += "\r\n" + CellText(stone.nCol, stone.nRow) + (colour == nColour ? ",1" : ",2");
    };
    for (const MoveRecord& stone : game.GetOpeningStones()) {
        add(stone, GetCell(stone.nCol, stone.nRow));
    }
    for (const MoveRecord& move : game.GetMoves()) {
        add(move, GetCell(move.nCol, move.nRow));
    }
    return m_process.Send(board + "\r\nDONE", deadline);
}

PlayerAnswer CBrainSource::NextMove(const CGame& game, int nColour) {
    if (!m_process.Running()) {
        return Lost(PlayerAnswer::Fault, "not running");
    }
    std::vector<int> history;
    for (const MoveRecord& move : game.GetMoves()) {
        history.push_back(CellIndex(move.nCol, move.nRow));
    }
    const auto limit = Clock::now() + std::chrono::milliseconds(m_nTurnMs);
    const auto deadline = limit + std::chrono::milliseconds(kToleranceMs);
    if (!SendRequest(game, nColour, history, deadline)) {
        ThrowIfInterrupted();
        return Clock::now() >= deadline
                   ? Lost(PlayerAnswer::Timeout, "timeout writing to the brain")
                   : Lost(PlayerAnswer::Fault, "exited");
    }
    PlayerAnswer answer = ReadMove(nColour, history.size() + 1, limit, deadline);
    if (answer.kind == PlayerAnswer::Move) {
        m_bKnowsPosition = true;
        m_known = std::move(history);
        if (IsOnBoard(answer.nCol, answer.nRow)) {
            m_known.push_back(CellIndex(answer.nCol, answer.nRow));
        }
    }
    return answer;
}

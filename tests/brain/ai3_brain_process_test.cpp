#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "rules/Board.h"
#include "tools/ai3-bench/FourLadder.h"
#include "tools/brain/BrainProtocol.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr int64_t kMB = int64_t{1} << 20;
// Far longer than any test waits: a search that is not stopped would run on.
const char* const kLongSearch = "START 19\nINFO timeout_turn 600000\nTURN 9,9\n";
// How long a brain that was told to stop may take to answer or to exit; a
// brain that does not listen while it thinks takes the whole search.
constexpr int kPromptMs = 20000;

// pbrain-duvo3 as a child process, talked to a line at a time.
class CBrainChild {
public:
    // bNoInput: the brain starts with its standard input closed; args
    // follow the program's name.
    explicit CBrainChild(bool bNoInput = false, std::vector<std::string> args = {}) {
        signal(SIGPIPE, SIG_IGN);
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            dup2(out[1], STDOUT_FILENO);
            if (bNoInput) {
                close(STDIN_FILENO);
            } else {
                dup2(in[0], STDIN_FILENO);
            }
            std::string program = std::string(DUVO_BIN_DIR) + "/pbrain-duvo3";
            std::vector<char*> argv = {program.data()};
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~CBrainChild() {
        if (m_pid > 0) {
            kill(-m_pid, SIGKILL);
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_in);
        close(m_out);
    }
    CBrainChild(const CBrainChild&) = delete;
    CBrainChild& operator=(const CBrainChild&) = delete;

    void Send(const std::string& text) {
        ASSERT_EQ(write(m_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    // The next line but the search's report before an answer, or "" when
    // none came within kPromptMs.
    std::string ReadLine() {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kPromptMs);
        for (;;) {
            const std::size_t end = m_buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                if (line.rfind("MESSAGE depth ", 0) == 0) {
                    continue;
                }
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd{m_out, POLLIN, 0};
            if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                return "";
            }
            char bytes[4096];
            const ssize_t n = read(m_out, bytes, sizeof bytes);
            if (n <= 0) {
                return "";
            }
            m_buffer.append(bytes, static_cast<std::size_t>(n));
        }
    }

    // Whether the brain exited, with the status, within kPromptMs.
    bool ExitsPromptly(int expected = 0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kPromptMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == expected;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // A size from /proc/PID/status in bytes: VmHWM (the peak resident
    // memory) or VmRSS.
    int64_t Memory(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            long kb = 0;
            if (line.rfind(field + ":", 0) == 0 &&
                std::sscanf(line.c_str() + field.size() + 1, "%ld", &kb) == 1) {
                return int64_t{kb} * 1024;
            }
        }
        ADD_FAILURE() << "no " << field;
        return 0;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
};

bool IsMoveOnBoard(const std::string& line) {
    int nCol = -1;
    int nRow = -1;
    char end = 0;
    return std::sscanf(line.c_str(), "%d,%d%c", &nCol, &nRow, &end) == 2 && IsOnBoard(nCol, nRow);
}

TEST(Ai3BrainProcessTest, EndDuringASearchEndsTheBrain) {
    CBrainChild brain;
    brain.Send(kLongSearch);
    ASSERT_EQ(brain.ReadLine(), "OK");
    brain.Send("END\n");
    EXPECT_TRUE(brain.ExitsPromptly());
}

TEST(Ai3BrainProcessTest, NoStandardInputEndsTheBrain) {
    CBrainChild brain(true);
    EXPECT_TRUE(brain.ExitsPromptly());
}

// A weaker step answers within its own node budget however long the turn
// may be; a step that is none stops the brain before it reads a line.
TEST(Ai3BrainProcessTest, ALevelGivenOnTheCommandLinePlaysThatStep) {
    CBrainChild weak(false, {"--level", "0", "--seed", "5"});
    weak.Send(kLongSearch);
    ASSERT_EQ(weak.ReadLine(), "OK");
    EXPECT_TRUE(IsMoveOnBoard(weak.ReadLine()));
    weak.Send("END\n");
    EXPECT_TRUE(weak.ExitsPromptly());

    for (const char* bad : {"4", "-1", "strong"}) {
        CBrainChild refused(false, {"--level", bad});
        EXPECT_TRUE(refused.ExitsPromptly(2)) << bad;
    }
}

TEST(Ai3BrainProcessTest, YxStopAnswersTheBestMoveSoFarAndTheGameGoesOn) {
    CBrainChild brain;
    brain.Send(kLongSearch);
    ASSERT_EQ(brain.ReadLine(), "OK");
    brain.Send("YXSTOP\n");
    const std::string answer = brain.ReadLine();
    EXPECT_TRUE(IsMoveOnBoard(answer)) << answer;
    EXPECT_NE(answer, "9,9");
    // The stop is spent: the next search runs to its own limit.
    brain.Send("INFO timeout_turn 50\nTURN 3,3\n");
    const std::string next = brain.ReadLine();
    EXPECT_TRUE(IsMoveOnBoard(next)) << next;
    EXPECT_NE(next, answer);
    brain.Send("END\n");
    EXPECT_TRUE(brain.ExitsPromptly());
}

// The peak resident memory of the whole brain, table and all, stays within
// max_memory and 8 MB: the table is made to the limit, never to a default
// first.
TEST(Ai3BrainProcessTest, PeakMemoryStaysWithinMaxMemory) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitizer's shadow memory counts as resident";
    }
    for (const int64_t limit : {1 * kMB, 16 * kMB, 64 * kMB}) {
        SCOPED_TRACE(limit);
        CBrainChild brain;
        brain.Send("START 19\nINFO max_memory " + std::to_string(limit) +
                   "\nINFO timeout_turn 100\nTURN 9,9\nTURN 12,7\n");
        ASSERT_EQ(brain.ReadLine(), "OK");
        EXPECT_TRUE(IsMoveOnBoard(brain.ReadLine()));
        EXPECT_TRUE(IsMoveOnBoard(brain.ReadLine()));
        EXPECT_LE(brain.Memory("VmHWM"), limit + 8 * kMB);
        brain.Send("END\n");
        EXPECT_TRUE(brain.ExitsPromptly());
    }
}

// A fresh brain told no max_memory makes its 64 MB table within its first
// move, and the move must not wait for the table's zeroes: the table comes
// from the system as zero pages, so a win by twelve fours found in a few
// hundred nodes leaves the brain's peak resident memory far below the
// table's size.
TEST(Ai3BrainProcessTest, AFirstMoveTouchesOnlyWhatItSearchesOfTheTable) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitizer's shadow memory counts as resident";
    }
    CBrainChild brain;
    std::string board = "START 19\nINFO timeout_turn 1000\nBOARD\n";
    for (const Ai3Stone& s : FourSpiral(CELL_BLACK)) {
        board += std::to_string(s.col) + "," + std::to_string(s.row) + "," +
                 (s.colour == CELL_BLACK ? "1" : "2") + "\n";
    }
    brain.Send(board + "DONE\n");
    ASSERT_EQ(brain.ReadLine(), "OK");
    const std::string answer = brain.ReadLine();
    int nCol = -1;
    int nRow = -1;
    ASSERT_EQ(std::sscanf(answer.c_str(), "%d,%d", &nCol, &nRow), 2) << answer;
    ASSERT_TRUE(IsOnBoard(nCol, nRow)) << answer;
    // A four, the first of the win.
    EXPECT_EQ(Ai3Position::FromStones(FourSpiral(CELL_BLACK))
                  .ThreatAt(CellIndex(nCol, nRow), CELL_BLACK)
                  .fours,
              1)
        << answer;
    EXPECT_LE(brain.Memory("VmHWM"), 24 * kMB);
    brain.Send("END\n");
    EXPECT_TRUE(brain.ExitsPromptly());
}

// A max_memory told while the brain thinks leaves the running search its
// table and is carried out after the answer: the large table is gone by the
// next answer.
TEST(Ai3BrainProcessTest, MaxMemoryToldDuringASearchCountsAfterTheAnswer) {
    CBrainChild brain;
    brain.Send(kLongSearch);
    ASSERT_EQ(brain.ReadLine(), "OK");
    brain.Send("INFO max_memory " + std::to_string(2 * kMB) + "\nYXSTOP\nABOUT\n");
    EXPECT_TRUE(IsMoveOnBoard(brain.ReadLine()));
    EXPECT_EQ(brain.ReadLine().rfind("name=", 0), 0u);
    if (!kSanitized) {
        EXPECT_LE(brain.Memory("VmRSS"), 16 * kMB);
    }
    brain.Send("INFO timeout_turn 50\nTURN 3,3\n");
    EXPECT_TRUE(IsMoveOnBoard(brain.ReadLine()));
    brain.Send("END\n");
    EXPECT_TRUE(brain.ExitsPromptly());
}

// The stop flag is up from the moment an interrupting line is read until
// the handler has taken the last one, whatever comes between.
TEST(BrainInboxTest, InterruptingLinesHoldTheStopFlagUntilTaken) {
    struct Step {
        BrainLine line;
        bool bUpAfter;  // the flag once the line is taken
    };
    const std::vector<Step> steps = {
        {{"TURN 9,9"}, true}, {{"yxstop"}, true}, {{"INFO max_memory 0"}, true}, {{"Stop"}, true},
        {{" END "}, false},   {{"ABOUT"}, false}, {{"", true}, false},           {{"ENDX"}, false},
    };
    CBrainInbox inbox;
    std::vector<BrainLine> lines;
    for (const Step& step : steps) {
        lines.push_back(step.line);
    }
    ASSERT_TRUE(inbox.Push(lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(inbox.StopFlag().load());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line.text);
        BrainLine line;
        ASSERT_TRUE(inbox.Pop(line));
        EXPECT_EQ(line.text, step.line.text);
        EXPECT_EQ(inbox.StopFlag().load(), step.bUpAfter);
    }
    inbox.Close();
    BrainLine line;
    EXPECT_FALSE(inbox.Pop(line));
}

}  // namespace

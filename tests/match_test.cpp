/*
 * Runs the built duvo-match program as a child process and judges it by its exit status, its
 * output streams and the files it leaves. Lines splits the output, Replay reduces one game's lines
 * to the stones that stayed, and ParseSgf reads the written record to compare with them. Test
 * brains take orders from environment variables, which must be set before the program starts,
 * since it and its brains inherit them. RunProcess returns when a run is over; the signal test
 * instead uses Spawn, WaitForFile and ExitStatus to act while one is under way.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "game/Sgf.h"
#include "rules/Board.h"
#include "rules/Rules.h"
#include "support/Process.h"

namespace {

// The program under test, in the folder that the build passes in as DUVO_BIN_DIR.
const std::string kMatch = std::string(DUVO_BIN_DIR) + "/duvo-match";

// A newline at the end adds no empty last line, so back() is the last line printed. Empty text
// gives an empty vector, so check the size or the exit status before using front() or back().
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as empty text, the same as an empty file. MarkedProcesses
    // relies on this for processes that end while it scans.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stones a game's output leaves on the board, in the order of the
// history: every placed stone, less each refused stone and the one before it.
struct PlayedGame {
    // The text after the word, such as 8,8. Like the result, it stays empty when the output has no
    // such line.
    std::string opening;
    std::vector<std::string> history;
    std::string result;
    int refusals = 0;
};

// Takes the output of a single game: a line that is no opening, refusal or result counts as a
// stone, so a game or fault line would enter the history. For black 7,7, white 9,9, refused, black
// 6,6 the refusal drops both earlier stones, and the history is just black 6,6.
PlayedGame Replay(const std::vector<std::string>& lines) {
    PlayedGame game;
    for (const std::string& line : lines) {
        if (line.rfind("opening ", 0) == 0) {
            game.opening = line.substr(8);
        } else if (line == "refused") {
            ++game.refusals;
            game.history.pop_back();
            // The refused stone may be the first after the opening, and then there is no earlier
            // one to take back.
            if (!game.history.empty()) {
                game.history.pop_back();
            }
        } else if (line.rfind("result ", 0) == 0) {
            game.result = line.substr(7);
        } else {
            game.history.push_back(line);
        }
    }
    return game;
}

// Once the opening is fixed, the default players must depend on neither chance nor timing, or the
// comparison of the two outputs fails.
TEST(MatchRunner, SameOpeningPlaysTheSameGame) {
    const ProcessResult first = RunProcess(kMatch, {"--opening", "8,8"});
    const ProcessResult second = RunProcess(kMatch, {"--opening", "8,8"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);

    const std::vector<std::string> lines = Lines(first.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "opening 8,8");
    // With --opening the stone set up is black's, and black still moves first.
    EXPECT_EQ(lines[1].rfind("black ", 0), 0u);
    const std::string last = lines.back();
    EXPECT_TRUE(last == "result black" || last == "result white" || last == "result draw") << last;
    // Looks only between the opening and the result. A fault line starts with none of the three
    // words, so it fails here too.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_TRUE(line == "refused" || line.rfind("black ", 0) == 0 ||
                    line.rfind("white ", 0) == 0)
            << line;
    }
}

TEST(MatchRunner, SgfRecordHoldsTheFinalGame) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/duvo-match-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/game.sgf";
    const ProcessResult run = RunProcess(kMatch, {"--opening", "5,12", "--sgf", path});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    SgfRecord record;
    std::string error;
    ASSERT_TRUE(ParseSgf(ReadFile(path), record, error)) << error;
    std::remove(path.c_str());
    rmdir(dir);

    // The record holds only the stones that stayed, so the output is replayed before the two are
    // compared. A refusal takes back two stones, which keeps the colours alternating from black in
    // the loop below.
    const PlayedGame game = Replay(Lines(run.out));
    ASSERT_EQ(record.setup.size(), 1u);
    EXPECT_EQ(record.setup[0].nColour, CELL_BLACK);
    EXPECT_EQ(std::to_string(record.setup[0].nCol) + "," + std::to_string(record.setup[0].nRow),
              game.opening);
    ASSERT_EQ(record.moves.size(), game.history.size());
    for (size_t i = 0; i < record.moves.size(); ++i) {
        const SgfMove& move = record.moves[i];
        EXPECT_EQ(move.nColour, i % 2 == 0 ? CELL_BLACK : CELL_WHITE);
        EXPECT_EQ((move.nColour == CELL_BLACK ? "black " : "white ") + std::to_string(move.nCol) +
                      "," + std::to_string(move.nRow),
                  game.history[i]);
    }
    // The record gives the winner without a margin, and a draw as 0.
    const std::string expected = game.result == "black"   ? "B+"
                                 : game.result == "white" ? "W+"
                                                          : "0";
    EXPECT_EQ(record.result, expected);
}

TEST(MatchRunner, BadArgumentsExitTwoBeforePlay) {
    // Each entry is one option and its value. Cells run from 0 to 18, so 19,0 lies just outside. A
    // leading space, a third number and a record path in a folder that does not exist are refused
    // as well.
    const std::vector<std::vector<std::string>> cases = {
        {"--opening", "19,0"},  {"--opening", "-1,3"}, {"--opening", "8"},
        {"--opening", "8,8,8"}, {"--opening", " 8,8"}, {"--opening", "a,b"},
        {"--opening", ""},      {"--colour", "red"},   {"--sgf", "/nonexistent-dir/x.sgf"},
        {"--ai3-nodes", "0"},   {"--ai3-nodes", "x"},  {"--white-ai3-nodes", "-5"},
        {"--threads", "0"},     {"--threads", "65"},   {"--black-threads", "x"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const ProcessResult run = RunProcess(kMatch, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // Needed before the next check: for empty text find returns npos and size() - 1 wraps
        // around to the same value, so silence would pass as one line.
        ASSERT_FALSE(run.err.empty());
        // The first newline is also the last character, so the message is exactly one line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

// A.I 3 at a node budget: the same game every run, never a refused stone of
// its own nor a fault, also against itself at two budgets. On four threads
// (--threads) the game depends on the timing, and still holds no fault.
TEST(MatchRunner, Ai3PlaysTheSameGameAtANodeBudget) {
    struct Ai3Case {
        std::vector<std::string> args;
        // The colours A.I 3 plays, whose stones must not be refused.
        std::vector<std::string> ai3Colours;
        // False where the search runs on four threads, so that its output is not compared with a
        // second run.
        bool bRepeats = true;
    };
    const Ai3Case cases[] = {
        {{"--opening", "8,8", "--black", "ai3", "--white", "ai1", "--ai3-nodes", "20000"},
         {"black"}},
        {{"--opening", "2,17", "--black", "ai2", "--white", "ai3", "--ai3-nodes", "20000"},
         {"white"}},
        {{"--opening", "6,10", "--black", "ai3", "--white", "ai3", "--black-ai3-nodes", "20000",
          "--white-ai3-nodes", "10000"},
         {"black", "white"}},
        {{"--opening", "8,8", "--black", "ai3", "--white", "ai1", "--ai3-nodes", "20000",
          "--threads", "4"},
         {"black"},
         false},
    };
    for (const Ai3Case& c : cases) {
        // Picks the values of --opening, --black and --white, so the arguments of a case must
        // begin with these three in this order.
        SCOPED_TRACE(c.args[1] + " " + c.args[3] + " " + c.args[5]);
        const ProcessResult first = RunProcess(kMatch, c.args);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        if (c.bRepeats) {
            EXPECT_EQ(first.out, RunProcess(kMatch, c.args).out);
        }
        const std::vector<std::string> lines = Lines(first.out);
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_NE(lines[i].rfind("fault ", 0), 0u) << lines[i];
            if (lines[i] == "refused") {
                // A refusal names no colour, so it is read from the stone on the line before:
                // white 10,13 gives white. The loop starts at 1, so there is such a line.
                const std::string colour = lines[i - 1].substr(0, lines[i - 1].find(' '));
                EXPECT_EQ(std::count(c.ai3Colours.begin(), c.ai3Colours.end(), colour), 0)
                    << lines[i - 1];
            }
        }
        EXPECT_EQ(Replay(lines).result.empty(), false);
    }
}

TEST(MatchRunner, RandomOpeningLiesInTheCentreSquare) {
    // Without --opening the program draws one itself. A run shows a single draw, so this test
    // samples the square from 4 to 12 and does not cover it.
    const ProcessResult run = RunProcess(kMatch, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int c = -1, r = -1;
    ASSERT_EQ(std::sscanf(Lines(run.out).front().c_str(), "opening %d,%d", &c, &r), 2);
    EXPECT_TRUE(c >= 4 && c <= 12 && r >= 4 && r <= 12) << c << "," << r;
}

const std::string kBrain1 = std::string(DUVO_BIN_DIR) + "/pbrain-duvo1";
const std::string kBrain2 = std::string(DUVO_BIN_DIR) + "/pbrain-duvo2";

// The built-in run names no players, so this also pins down the defaults: they must play as
// pbrain-duvo2 does for black and pbrain-duvo1 for white. The outputs can match in full because a
// single game prints no header with the players' names.
TEST(MatchRunner, BrainsPlayTheSameGameAsTheBuiltInPlayers) {
    for (const char* opening : {"8,8", "2,17", "13,8"}) {
        SCOPED_TRACE(opening);
        const ProcessResult builtIn = RunProcess(kMatch, {"--opening", opening});
        const ProcessResult brains =
            RunProcess(kMatch, {"--opening", opening, "--black", kBrain2, "--white", kBrain1});
        ASSERT_EQ(brains.exitCode, 0) << brains.err;
        EXPECT_EQ(brains.out, builtIn.out);
    }
}

// Plays ten games between a brain and a built-in player and checks the parts of the output: a
// header naming the players of each game, its result, and the table in the last three lines.
TEST(MatchRunner, SeriesSwitchesColoursAndEndsWithATable) {
    char dir[] = "/tmp/duvo-series-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const ProcessResult run = RunProcess(
        kMatch, {"--games", "10", "--black", kBrain2, "--white", "ai1", "--sgf-dir", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    int games = 0;
    int results = 0;
    for (const std::string& line : lines) {
        if (line.rfind("game ", 0) == 0) {
            ++games;
            const bool brainIsBlack = line.find("black " + kBrain2) != std::string::npos;
            // The count has just gone up, so the first game is number 1 and --black's player has
            // black in the odd ones.
            EXPECT_EQ(brainIsBlack, games % 2 == 1) << line;
        }
        results += line.rfind("result ", 0) == 0;
    }
    EXPECT_EQ(games, 10);
    EXPECT_EQ(results, 10);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3].rfind("player", 0), 0u);
    int wins1 = 0, losses1 = 0, draws1 = 0, faults1 = 0;
    int wins2 = 0, losses2 = 0, draws2 = 0, faults2 = 0;
    // The format stores at most 511 characters and a terminating zero, so its width must stay one
    // below this size. It also stops at white space, so a brain's path with a space in it would
    // not be read as one name.
    char name[512];
    ASSERT_EQ(std::sscanf(lines[lines.size() - 2].c_str(), "%511s %d %d %d %d", name, &wins1,
                          &losses1, &draws1, &faults1),
              5);
    EXPECT_EQ(name, kBrain2);
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "%511s %d %d %d %d", name, &wins2, &losses2,
                          &draws2, &faults2),
              5);
    EXPECT_STREQ(name, "ai1");
    // Both rows count the same ten games from opposite sides: a win in one is a loss in the other,
    // and the draws are equal.
    EXPECT_EQ(wins1 + losses1 + draws1, 10);
    EXPECT_EQ(wins1, losses2);
    EXPECT_EQ(draws1, draws2);
    EXPECT_EQ(faults1 + faults2, 0);

    for (int i = 1; i <= 10; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "/game-%04d.sgf", i);
        SgfRecord record;
        std::string error;
        EXPECT_TRUE(ParseSgf(ReadFile(dir + std::string(file)), record, error)) << file << error;
        // The record holds only the last part of the brain's path, while the built-in player
        // appears as A.I 1 and not as ai1, its name on the command line.
        EXPECT_EQ(record.blackName, i % 2 ? "pbrain-duvo2" : "A.I 1");
        std::remove((dir + std::string(file)).c_str());
    }
    rmdir(dir);
}

// The processes whose environment holds DUVO_TEST_MARK=mark: a brain and
// whatever it started. A process that was sent SIGKILL lives on until the
// kernel has taken it down, so they are looked for again for up to two
// seconds before any left is reported.
std::vector<std::string> MarkedProcesses(const std::string& mark) {
    // Entries in environ end with a zero byte. With that byte in the needle, a mark ending in
    // signal-1 does not match a longer one ending in signal-10.
    const std::string needle = "DUVO_TEST_MARK=" + mark + '\0';
    std::vector<std::string> found;
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Each round starts anew, so the result names what the last scan found and not what has
        // ended meanwhile.
        found.clear();
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename();
            // Processes have the folders named by digits alone; the rest of /proc is passed over.
            if (pid.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            // A process that has gone since the listing, or whose environment may not be read,
            // gives empty text and is not counted.
            if (ReadFile(entry.path() / "environ").find(needle) != std::string::npos) {
                // The command line is added for the failure message; its arguments are separated
                // by zero bytes.
                found.push_back(pid + " " + ReadFile(entry.path() / "cmdline"));
            }
        }
        if (found.empty()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return found;
}

// A folder of its own, removed with everything in it.
class CScratch {
public:
    // mkdtemp creates the folder under a name not yet in use, so tests that run at the same time
    // do not share one.
    CScratch() {
        char dir[] = "/tmp/duvo-match-XXXXXX";
        m_path = mkdtemp(dir) ? dir : "";
    }
    // remove_all deletes symlinks themselves and does not follow them, so a link into another
    // folder leaves its target alone.
    ~CScratch() { std::filesystem::remove_all(m_path); }
    // Gives a plain string, ready for an argument list. With "." as the name it stands for the
    // folder itself, as --sgf-dir is given it.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    std::vector<std::string> Names() const { return NamesIn(m_path); }
    // Sorted, because a directory is listed in no fixed order. Names that begin with a dot are
    // included, so a temporary file left behind shows up whatever it is called.
    static std::vector<std::string> NamesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

// A test brain that misbehaves in the way DUVO_FAULT names.
const std::string kFaulty = std::string(DUVO_TEST_DATA) + "/brains/pbrain-faulty";

TEST(MatchRunner, AHostileBrainLosesTheGameAndLeavesNothingBehind) {
    // The record tells two kinds of loss apart: W+T for a brain that ran out of time, W+F for the
    // other faults. An ERROR line is not an answer, so that case ends as a timeout, and the fault
    // line quotes what the brain said.
    struct Case {
        const char* fault;   // DUVO_FAULT of pbrain-faulty
        const char* line;    // the fault line it must give
        const char* result;  // RE[] of the record
    } cases[] = {
        {"garbage", "fault black garbage 'hello'", "W+F"},
        {"occupied", "fault black occupied cell 8,8", "W+F"},
        {"offboard", "fault black off-board move 19,3", "W+F"},
        {"negative", "fault black off-board move -1,5", "W+F"},
        {"far", "fault black off-board move 1000000,5", "W+F"},
        {"error", "fault black timeout after 'ERROR cannot think'", "W+T"},
        {"suggest", "fault black garbage 'hello'", "W+F"},
        {"flood", "fault black line too long", "W+F"},
        {"exit", "fault black exited", "W+F"},
        {"slow", "fault black timeout", "W+T"},
        {"child", "fault black garbage 'hello'", "W+F"},
        {"forge", "fault black occupied cell 8,8", "W+F"},
    };
    // The cases share one game.sgf, so from the second on the run also has to replace a record
    // that exists. Under --sgf this is allowed, while under --sgf-dir it is an error, as
    // RecordsAreWholeOrNotThere shows.
    CScratch dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Holds the process id and the fault, so that neither another run of the tests nor a
        // leftover of an earlier case is mistaken for this one.
        const std::string mark = "match-" + std::to_string(getpid()) + "-" + c.fault;
        setenv("DUVO_FAULT", c.fault, 1);
        // The program and its brains inherit the mark, by which MarkedProcesses finds them. The
        // test does not find itself, since /proc shows the environment a process was started with.
        setenv("DUVO_TEST_MARK", mark.c_str(), 1);
        const ProcessResult run =
            RunProcess(kMatch, {"--opening", "8,8", "--black", kFaulty, "--white", "ai1",
                                "--turn-ms", "0", "--sgf", dir / "game.sgf"});
        unsetenv("DUVO_TEST_MARK");
        // A brain's fault decides the game but is no failure of the run, so the status is 0.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "opening 8,8");
        EXPECT_EQ(lines[lines.size() - 2], c.line);
        EXPECT_EQ(lines.back(), "result white");
        EXPECT_EQ(MarkedProcesses(mark), std::vector<std::string>{});

        const std::string text = ReadFile(dir / "game.sgf");
        SgfRecord record;
        std::string error;
        EXPECT_TRUE(ParseSgf(text, record, error)) << error << text;
        EXPECT_EQ(record.result, c.result);
        // Skips the first 12 characters, the length of "fault black ", to get at the reason:
        // "fault black exited" leaves "exited". The record puts a colon after the colour, so the
        // two texts are not the same throughout.
        EXPECT_NE(record.comment.find(std::string("fault black: ") + (c.line + 12)),
                  std::string::npos)
            << record.comment;
        // Searches the raw file and not the parsed record, so the word would be found in whatever
        // property it stood.
        EXPECT_EQ(text.find("forged"), std::string::npos) << text;
    }
    unsetenv("DUVO_FAULT");
}

// The recorder writes the lines it is sent to the file in DUVO_BRAIN_LOG. The test checks their
// order: START, the limits, the rule, then the time left before each request for a move.
TEST(MatchRunner, BrainsHearWhatRealManagersSend) {
    const struct {
        const char* rule;
        std::vector<std::string> told;  // after the INFO lines of time and memory
    } rules[] = {
        {"duvo", {"INFO rule 1", "INFO doublethree 1"}},
        {"freestyle", {"INFO rule 0"}},
        {"standard", {"INFO rule 1"}},
        {"renju", {"INFO rule 4"}},
    };
    for (const auto& rule : rules) {
        SCOPED_TRACE(rule.rule);
        CScratch dir;
        const std::string log = dir / "heard";
        setenv("DUVO_BRAIN_LOG", log.c_str(), 1);
        const ProcessResult run =
            RunProcess(kMatch, {"--opening", "8,8", "--black", kBrain2, "--white",
                                std::string(DUVO_TEST_DATA) + "/brains/pbrain-recorder",
                                "--turn-ms", "250", "--rule", rule.rule});
        unsetenv("DUVO_BRAIN_LOG");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> heard = Lines(ReadFile(log));
        std::vector<std::string> start = {"START 19", "INFO timeout_turn 250",
                                          "INFO timeout_match 0", "INFO max_memory 0"};
        start.insert(start.end(), rule.told.begin(), rule.told.end());
        // There must be more lines than the fixed start, or the iterator range and the index below
        // would run past the end.
        ASSERT_GT(heard.size(), start.size());
        EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + start.size()), start);
        EXPECT_EQ(heard[start.size()].rfind("INFO time_left", 0), 0u) << heard[start.size()];
        int requests = 0;
        for (size_t i = 0; i < heard.size(); ++i) {
            const std::string& line = heard[i];
            if (line == "BOARD" || line == "BEGIN" || line.rfind("TURN ", 0) == 0) {
                ++requests;
                ASSERT_GT(i, 0u);
                // Whichever of the three commands asks for a move, the line straight before it
                // tells the time left. The match has no limit here, timeout_match 0, so the number
                // is the same each time.
                EXPECT_EQ(heard[i - 1], "INFO time_left 2147483647") << line;
            }
        }
        // More than one request, so the repeated time_left line has been checked and not just the
        // first.
        EXPECT_GT(requests, 1);
    }
}

// In a forked child: becomes duvo-match with the arguments.
[[noreturn]] void ExecMatch(const std::vector<std::string>& args) {
    // execv takes pointers to non-const characters but does not change the strings, which is why
    // the casts are allowed. kMatch and args own the text and must live until the call; the null
    // pointer at the end marks where the list stops.
    std::vector<char*> argv{const_cast<char*>(kMatch.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(kMatch.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and the buffered output that
    // the child copied from the test program, which would otherwise run or appear a second time.
    _exit(127);
}

// Exit status of a run whose standard output nobody reads.
int RunWithClosedOutput(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    // Closed before the fork, so that neither process holds a reading end. A write to the pipe
    // then raises SIGPIPE or fails with EPIPE.
    close(out[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        ExecMatch(args);
    }
    close(out[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An end by a signal is reported as 128 plus its number, as a shell does: SIGPIPE, 13 on
    // Linux, gives 141.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Each block has a folder of its own and looks at the names in it after the run, so a temporary
// file left over is noticed as well as a damaged record.
TEST(MatchRunner, RecordsAreWholeOrNotThere) {
    {
        SCOPED_TRACE("a bad argument after --sgf");
        CScratch dir;
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the program starts. The bad brain comes after --sgf on the command line, and
        // still the old record must not have been touched.
        std::ofstream(dir / "game.sgf") << "earlier";
        const ProcessResult run =
            RunProcess(kMatch, {"--sgf", dir / "game.sgf", "--black", "/nonexistent/pbrain-x"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(ReadFile(dir / "game.sgf"), "earlier");
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.sgf"});
    }
    {
        SCOPED_TRACE("a symlink and a record already there under --sgf-dir");
        CScratch dir;
        CScratch other;
        std::ofstream(other / "victim") << "keep";
        // Both links point to a file in the other folder, so a write that followed either of them
        // would change victim.
        std::filesystem::create_symlink(other / "victim", dir / ".duvo-save-probe");
        std::filesystem::create_symlink(other / "victim", dir / "game-0001.sgf");
        std::ofstream(dir / "game-0002.sgf") << "mine";
        const ProcessResult run = RunProcess(kMatch, {"--games", "3", "--sgf-dir", dir / "."});
        // Two of the three records could not be made, which gives status 1, but the series goes on
        // and the third game still gets its record.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("game-0001.sgf failed: File exists"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("game-0002.sgf failed: File exists"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(other / "victim"), "keep");
        EXPECT_EQ(ReadFile(dir / "game-0002.sgf"), "mine");
        SgfRecord record;
        std::string error;
        EXPECT_TRUE(ParseSgf(ReadFile(dir / "game-0003.sgf"), record, error)) << error;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{".duvo-save-probe", "game-0001.sgf",
                                                         "game-0002.sgf", "game-0003.sgf"}));
    }
    {
        SCOPED_TRACE("a closed standard output");
        CScratch dir;
        EXPECT_NE(RunWithClosedOutput({"--games", "200", "--sgf-dir", dir / "."}), 0);
        // The run has to end soon after its output fails and not play all 200 games, so at most
        // one record may be there.
        EXPECT_LE(dir.Names().size(), 1u);
    }
}

// --sgf onto a FIFO, a device or a symlink: a node is written in place, a
// symlink's regular target beside itself; nothing is renamed over a node or
// a symlink.
TEST(MatchRunner, SgfFollowsSymlinksAndWritesNodesInPlace) {
    struct Case {
        const char* what;
        const char* name;    // in the folder, given to --sgf
        const char* target;  // what takes the record
        // 0 marks a target that does not exist yet and must come into being as a regular file.
        mode_t type;         // of the target
        const char* link;    // what name points to, or nullptr
    } cases[] = {
        {"a FIFO", "fifo", "fifo", S_IFIFO, nullptr},
        {"a symlink to a FIFO", "link", "fifo", S_IFIFO, "fifo"},
        {"a device", "null", "null", S_IFCHR, nullptr},
        {"a symlink to a file in another folder", "link.sgf", "real/game.sgf", S_IFREG,
         "real/game.sgf"},
        {"a dangling symlink", "link.sgf", "real/made.sgf", 0, "real/made.sgf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScratch dir;
        // Made in each case: the dangling link needs a folder in which its target can be created,
        // and the count at the end looks into it whatever the case.
        std::filesystem::create_directory(dir / "real");
        const std::string target = dir / c.target;
        if (c.type == S_IFIFO) {
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        } else if (c.type == S_IFCHR && mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            // The condition above makes the node itself; 1, 3 is the null device on Linux, which
            // swallows the record. When mknod succeeds this branch is passed over and the case
            // goes on.
            continue;  // no device node of the test's own (not root)
        } else if (c.type == S_IFREG) {
            std::ofstream(target) << "earlier";
        }
        if (c.link) {
            std::filesystem::create_symlink(c.link, dir / c.name);
        }
        // Taken after the link is made and before the run, so the comparison below shows a name
        // that was added or lost.
        const std::vector<std::string> names = dir.Names();
        // Opened first, so that the run finds a reader and does not wait.
        const int reader =
            c.type == S_IFIFO ? open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        // O_NONBLOCK let the reader's open return with no writer there. Nobody reads the FIFO
        // until this call is over, so the whole record must fit into the pipe's buffer, or the
        // program would wait and the test with it.
        const ProcessResult run = RunProcess(kMatch, {"--opening", "5,12", "--sgf", dir / c.name});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::string text;
        if (reader >= 0) {
            char buffer[4096];
            // The program has ended, so no writer is left, and read returns 0 once the buffer is
            // empty.
            for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) {
                text.append(buffer, static_cast<size_t>(n));
            }
            close(reader);
        } else if (c.type != S_IFCHR) {
            text = ReadFile(target);
        }
        struct stat st {};
        // lstat does not follow links, so a symlink or a regular file put in the place of a node
        // would show here.
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type == 0 ? S_IFREG : c.type);
        if (c.link) {
            ASSERT_EQ(lstat((dir / c.name).c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        }
        if (c.type != S_IFCHR) {
            SgfRecord record;
            std::string error;
            EXPECT_TRUE(ParseSgf(text, record, error)) << error << text;
        }
        EXPECT_EQ(dir.Names(), names);
        // A record meant for real/ must be alone there, with no temporary file beside it. In the
        // other cases the folder stays empty.
        EXPECT_EQ(CScratch::NamesIn(dir / "real").size(),
                  std::string(c.target).rfind("real/", 0) == 0 ? 1u : 0u);
    }
}

// Past the file size limit the record's write fails and says so; the file
// that was there stays.
TEST(MatchRunner, SgfPastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    CScratch dir;
    std::ofstream(dir / "game.sgf") << "earlier";
    // A limit of 0 lets no byte into a regular file. exec puts the program in the shell's place,
    // so the limit and the exit status are its own.
    const ProcessResult run = RunProcess(
        "/bin/sh",
        {"-c", "ulimit -f 0; exec " + kMatch + " --opening 5,12 --sgf " + (dir / "game.sgf")});
    // Past the limit the kernel sends SIGXFSZ, which ends a process by default. Status 1 shows
    // that the program outlives it and reports the error itself.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("writing " + (dir / "game.sgf") + " failed: File too large"),
              std::string::npos)
        << run.err;
    // The game is still played and its result printed; only the record is lost.
    EXPECT_EQ(Lines(run.out).back().rfind("result ", 0), 0u);
    EXPECT_EQ(ReadFile(dir / "game.sgf"), "earlier");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"game.sgf"});
}

TEST(MatchRunner, RecordsTellRefusalsRepetitionsAndNames) {
    CScratch dir;
    // This part rests on how the default players play from 2,17: they reach a refusal and later a
    // draw by repetition. A change to their play can call for another opening here.
    const ProcessResult cycle = RunProcess(kMatch, {"--opening", "2,17", "--sgf", dir / "a.sgf"});
    ASSERT_EQ(cycle.exitCode, 0) << cycle.err;
    SgfRecord record;
    std::string error;
    ASSERT_TRUE(ParseSgf(ReadFile(dir / "a.sgf"), record, error)) << error;
    EXPECT_EQ(record.result, "0");
    EXPECT_EQ(record.comment,
              "white 10,13 refused for a double three\n"
              "draw: a stone refused before was answered again in the same position");

    // A name that is no UTF-8, and the same brain on both sides.
    const std::string odd = dir / "pbrain-\xff";
    // The link gives a real brain a name with the byte FF, which occurs in no valid UTF-8 text.
    std::filesystem::create_symlink(kBrain1, odd);
    const ProcessResult twice = RunProcess(
        kMatch, {"--games", "2", "--black", odd, "--white", odd, "--sgf", dir / "b.sgf"});
    ASSERT_EQ(twice.exitCode, 0) << twice.err;
    ASSERT_TRUE(ParseSgf(ReadFile(dir / "b.sgf"), record, error)) << error;
    // The record has U+FFFD in place of the byte, EF BF BD in UTF-8, while the table below prints
    // the name as it was given.
    EXPECT_EQ(record.blackName, "pbrain-\xEF\xBF\xBD");
    const std::vector<std::string> lines = Lines(twice.out);
    ASSERT_GE(lines.size(), 2u);
    // Both rows carry the same name, so #1 and #2 tell the --black player from the --white one.
    EXPECT_EQ(lines[lines.size() - 2].rfind(odd + " #1 ", 0), 0u);
    EXPECT_EQ(lines.back().rfind(odd + " #2 ", 0), 0u);
}

// A start can fail in two ways: the first path cannot be run, while cat runs but only echoes what
// it is sent, so no OK comes back. Either way nothing goes to standard output, since no game
// begins.
TEST(MatchRunner, BrainThatCannotStartIsABadArgument) {
    for (const std::string& brain :
         {std::string("/nonexistent/pbrain-x"), std::string("/bin/cat")}) {
        SCOPED_TRACE(brain);
        const ProcessResult run = RunProcess(kMatch, {"--black", brain, "--turn-ms", "100"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("cannot start brain"), std::string::npos) << run.err;
    }
}

// A test brain that says more than its answers, as DUVO_TALK tells it.
const std::string kChatty = std::string(DUVO_TEST_DATA) + "/brains/pbrain-chatty";

// MESSAGE, DEBUG, ERROR and UNKNOWN are no answers: the brain goes on and
// plays, and the record keeps what it said. A brain that is only stopped by
// YXSTOP at its limit plays too.
TEST(MatchRunner, LinesBesidesAnswersAreKeptAndTheBrainPlaysOn) {
    struct Case {
        const char* talk;  // DUVO_TALK of pbrain-chatty
        const char* turnMs;
        std::vector<std::string> kept;  // in the record's comment, in order
    } cases[] = {
        {"asides",
         "0",
         {"black at move 1: ERROR unknown key doublethree", "black at move 1: MESSAGE thinking",
          "black at move 1: DEBUG depth 1", "black at move 1: UNKNOWN what",
          "black at move 1: ERROR no book", "black at move 3: MESSAGE thinking"}},
        {"yxstop", "20", {}},
    };
    CScratch dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talk);
        setenv("DUVO_TALK", c.talk, 1);
        const ProcessResult run =
            RunProcess(kMatch, {"--opening", "8,8", "--black", "ai1", "--white", kChatty,
                                "--turn-ms", c.turnMs, "--games", "2", "--sgf-dir", dir / "."});
        unsetenv("DUVO_TALK");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.find("fault "), std::string::npos) << run.out;
        const std::vector<std::string> lines = Lines(run.out);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.rfind("result ", 0) == 0; }),
                  2);
        SgfRecord record;
        std::string error;
        ASSERT_TRUE(ParseSgf(ReadFile(dir / "game-0002.sgf"), record, error)) << error;
        // More than four stones show that the game went on after the brain's asides at moves 1 and
        // 3.
        EXPECT_GT(record.moves.size(), 4u);
        // The brain, black in the second game, answered its START with an
        // ERROR before OK.
        const std::vector<std::string> notes = Lines(record.comment);
        // The position only moves forward, so the kept lines must occur in this order, with others
        // allowed between them. A missing line leaves it at the end, and the later ones then fail
        // too.
        size_t at = 0;
        for (const std::string& kept : c.kept) {
            at = std::find(notes.begin() + at, notes.end(), kept) - notes.begin();
            EXPECT_LT(at, notes.size()) << kept << " in\n" << record.comment;
        }
        // --sgf-dir does not replace a record that exists, so the next case needs both names free.
        std::filesystem::remove(dir / "game-0001.sgf");
        std::filesystem::remove(dir / "game-0002.sgf");
    }
}

// In the asides case an ERROR comes before OK and the game is played. Here no OK follows, so the
// start fails, and the text of the ERROR becomes the reason given, with exit status 2 as for a bad
// argument.
TEST(MatchRunner, ARefusalOfStartIsReportedWhenNoOkFollows) {
    setenv("DUVO_TALK", "refuse", 1);
    const ProcessResult run = RunProcess(kMatch, {"--black", kChatty, "--turn-ms", "0"});
    unsetenv("DUVO_TALK");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot start brain " + kChatty + ": refused START: ERROR only 15x15"),
              std::string::npos)
        << run.err;
}

// duvo-match run in the background with its output streams in files.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // The parent returns at once, with -1 when the fork fails. Files take the output and not
    // pipes, so the program cannot be held up by a full pipe, and the test can read the error
    // stream while the program still runs.
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        // A test run in the background of a shell has SIGINT ignored, and
        // duvo-match would keep it so.
        for (int end : {SIGINT, SIGTERM, SIGHUP}) {
            signal(end, SIG_DFL);
        }
        ExecMatch(args);
    }
    return pid;
}

bool WaitForFile(const std::string& path) {
    // Looks every 5 ms up to 1000 times, about five seconds, and once more at the end. True means
    // only that the file exists, not that its content is complete.
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::filesystem::exists(path);
}

// The exit status, or -1 after five seconds, when the process is killed.
int ExitStatus(pid_t pid) {
    int status = 0;
    // With WNOHANG waitpid returns 0 while the process runs. Once it has ended the call returns
    // its pid, which leaves the loop with the status filled in.
    for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The last round gives up after 500 waits of 10 ms. The second waitpid collects the killed
        // process, so that no zombie remains.
        if (i == 499) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
    }
    // A death by signal is negative, so it cannot pass for the status the signal test wants: a
    // process simply killed by SIGTERM gives -15, one that catches it and exits as agreed gives
    // 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// A signal to end the run, while a brain starts or thinks, between the
// moves of built-in players in a series or while A.I 3 searches, ends every
// brain's group, leaves no temporary file and exits with 128 + the signal.
TEST(MatchRunner, ASignalEndsTheRunAndLeavesNothingBehind) {
    struct Case {
        int nSignal;
        const char* talk;  // DUVO_TALK of pbrain-chatty on both sides, "series" or "ai3"
        const char* name;
    } cases[] = {
        {SIGTERM, "hang-move", "SIGTERM"}, {SIGINT, "hang-start", "SIGINT"},
        {SIGHUP, "hang-move", "SIGHUP"},   {SIGTERM, "series", "SIGTERM"},
        {SIGINT, "ai3", "SIGINT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.talk ? c.talk : "series"));
        CScratch records;
        CScratch aside;
        // The mark ends with the index of the case, from its distance to the start of the array,
        // because two cases share the talk hang-move.
        const std::string mark =
            "match-" + std::to_string(getpid()) + "-signal-" + std::to_string(&c - cases);
        // A turn of 60 seconds is far longer than the test waits, so a hanging brain must be ended
        // by the signal and not by its time limit.
        std::vector<std::string> args = {"--sgf",       records / "last.sgf", "--sgf-dir",
                                         records / ".", "--turn-ms",          "60000"};
        std::string ready = aside / "ready";
        const std::string talk = c.talk;
        if (talk == "series") {
            // The second game's record shows the series under way.
            args.insert(args.end(), {"--games", "1000000"});
            ready = records / "game-0002.sgf";
        } else if (talk == "ai3") {
            // A search that would not end on its own.
            args.insert(args.end(), {"--black", "ai3", "--ai3-nodes", "1099511627776"});
        } else {
            setenv("DUVO_TALK", c.talk, 1);
            // The test waits for this file to appear before it sends the signal.
            setenv("DUVO_BRAIN_READY", ready.c_str(), 1);
            args.insert(args.end(), {"--black", kChatty, "--white", kChatty});
        }
        setenv("DUVO_TEST_MARK", mark.c_str(), 1);
        const pid_t pid = Spawn(args, aside / "out", aside / "err");
        // The child got its copy of the environment at the fork, so the variables can be cleared
        // as soon as Spawn has returned.
        unsetenv("DUVO_TEST_MARK");
        unsetenv("DUVO_TALK");
        unsetenv("DUVO_BRAIN_READY");
        ASSERT_GT(pid, 0);
        bool started = false;
        if (talk == "ai3") {
            // The seed is written just before the first search begins.
            for (int i = 0; i < 1000 && !started; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                started = ReadFile(aside / "err").find("seed") != std::string::npos;
            }
            // The seed is out before the search begins, so this pause lets the signal fall into
            // the search itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } else {
            started = WaitForFile(ready);
        }
        // The signal is sent and the end awaited even when the run never got ready, and only then
        // is started checked. A failed ASSERT leaves the test at once, so the other order would
        // leave the process running.
        kill(pid, c.nSignal);
        EXPECT_EQ(ExitStatus(pid), 128 + c.nSignal);
        ASSERT_TRUE(started);
        EXPECT_EQ(MarkedProcesses(mark), std::vector<std::string>{});
        // Games that were finished may have left their records, but neither last.sgf nor a
        // temporary name may be there.
        for (const std::string& name : records.Names()) {
            EXPECT_EQ(name.rfind("game-", 0), 0u) << name;
        }
        EXPECT_NE(ReadFile(aside / "err").find("duvo-match: ended by " + std::string(c.name)),
                  std::string::npos);
    }
}

std::string SeedOf(const ProcessResult& run) {
    // 17 is the length of "duvo-match: seed ", and the seed runs from there to the end of the
    // line. Without such a line the result is empty, which is what a run with a fixed opening must
    // give.
    const size_t at = run.err.find("duvo-match: seed ");
    return at == std::string::npos ? "" : run.err.substr(at + 17, run.err.find('\n', at) - at - 17);
}

std::vector<std::string> Openings(const ProcessResult& run) {
    std::vector<std::string> openings;
    for (const std::string& line : Lines(run.out)) {
        if (line.rfind("opening ", 0) == 0) {
            openings.push_back(line);
        }
    }
    return openings;
}

// Runs started together draw different openings; the seed on the error
// stream plays the same games again.
TEST(MatchRunner, RandomOpeningsComeFromASeedThatRepeatsThem) {
    // Both players repeat their play from the same opening, so the seed alone is enough to bring
    // back the whole output and not just the openings.
    const std::vector<std::string> args = {"--games", "6", "--black", "ai1", "--white", "ai2"};
    const ProcessResult first = RunProcess(kMatch, args);
    const ProcessResult second = RunProcess(kMatch, args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::string seed = SeedOf(first);
    ASSERT_FALSE(seed.empty()) << first.err;
    EXPECT_NE(SeedOf(second), seed);
    EXPECT_EQ(Openings(first).size(), 6u);
    EXPECT_NE(Openings(first), Openings(second));

    std::vector<std::string> again = args;
    again.insert(again.end(), {"--seed", seed});
    const ProcessResult replay = RunProcess(kMatch, again);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(replay.out, first.out);
    EXPECT_EQ(SeedOf(replay), seed);

    const ProcessResult fixed = RunProcess(kMatch, {"--opening", "8,8"});
    EXPECT_EQ(SeedOf(fixed), "");
    // A seed is refused together with a fixed opening. The last value is 2 to the 64th power, one
    // more than an unsigned 64-bit number can hold.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--seed", "1", "--opening", "8,8"},
          std::vector<std::string>{"--seed", "x"}, std::vector<std::string>{"--seed", "-1"},
          std::vector<std::string>{"--seed", "18446744073709551616"}}) {
        EXPECT_EQ(RunProcess(kMatch, bad).exitCode, 2) << bad[1];
    }
}

// A line of --openings that is no opening is named with its file and line
// before any stone; so is a file without one.
TEST(MatchRunner, OpeningsFileLinesAreCheckedBeforePlay) {
    struct Case {
        const char* text;
        const char* message;  // after "FILE"
    } cases[] = {
        {"8,8\n8,8 19,0\n", ":2: '19,0' is no cell C,R with both from 0 to 18"},
        {"# c\n\n7,7 8,8 7,7\n", ":3: cell 7,7 is given twice"},
        {"8,8 x 9,9\n", ":1: 'x' is no cell C,R with both from 0 to 18"},
        {"8,8 9,9\n 8,8,9\n", ":2: '8,8,9' is no cell C,R with both from 0 to 18"},
        {"0,0 1,0 0,1 1,1 0,2 1,2 0,3 1,3 0,4\n", ":1: black has five in a row through 0,0"},
        {"9,9 1,0 9,12 1,1 9,14 1,2 9,16 1,3 9,18 1,4 9,1 1,5\n",
         ":1: white has five in a row through 1,0"},
        {"# only a comment\n\n", ": no opening in it"},
    };
    CScratch dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir / "openings.txt", std::ios::trunc) << c.text;
        const ProcessResult run = RunProcess(kMatch, {"--openings", dir / "openings.txt"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        // Compares the whole error stream, so a second message after the first would fail too.
        EXPECT_EQ(run.err, "duvo-match: " + (dir / "openings.txt") + c.message + "\n");
    }
    EXPECT_EQ(RunProcess(kMatch, {"--openings", dir / "none.txt"}).exitCode, 2);
    std::ofstream(dir / "openings.txt", std::ios::trunc) << "8,8\n";
    // For --seed and --games the 8 is a good value by itself, so there it is the combination with
    // --openings that is refused.
    for (const char* other : {"--opening", "--seed", "--games"}) {
        const ProcessResult run =
            RunProcess(kMatch, {"--openings", dir / "openings.txt", other, "8"});
        EXPECT_EQ(run.exitCode, 2) << other;
        EXPECT_EQ(run.out, "") << other;
    }
}

// Column first, as in the output and the openings files, so that the texts compare directly.
std::string CellOf(const SgfMove& move) {
    return std::to_string(move.nCol) + "," + std::to_string(move.nRow);
}

// Each line of --openings is played twice, --black's player black first; its
// stones are set up in the record and the side to move follows from their
// count. A brain is told them by BOARD in the order of the line, its own
// stones as 1.
TEST(MatchRunner, OpeningsArePlayedOnceWithEachColour) {
    CScratch dir;
    // Mixes in what has to be skipped: a comment, a blank line, carriage returns, a tab in front
    // and spaces at the end. Two openings are left, which makes four games.
    std::ofstream(dir / "openings.txt")
        << "# two openings\r\n7,7 8,8 9,7\r\n\r\n\t8,10 9,9 10,10 9,11  \r\n";
    const std::string log = dir / "heard";
    setenv("DUVO_BRAIN_LOG", log.c_str(), 1);
    const ProcessResult run = RunProcess(
        kMatch, {"--openings", dir / "openings.txt", "--black", kBrain2, "--white",
                 std::string(DUVO_TEST_DATA) + "/brains/pbrain-recorder", "--sgf-dir", dir / "."});
    unsetenv("DUVO_BRAIN_LOG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    std::vector<std::string> headers;
    for (const std::string& line : lines) {
        if (line.rfind("game ", 0) == 0 || line.rfind("opening ", 0) == 0) {
            headers.push_back(line);
        }
    }
    const std::string recorder = std::string(DUVO_TEST_DATA) + "/brains/pbrain-recorder";
    EXPECT_EQ(headers, (std::vector<std::string>{
                           "game 1 black " + kBrain2 + " white " + recorder,
                           "opening 7,7 8,8 9,7",
                           "game 2 black " + recorder + " white " + kBrain2,
                           "opening 7,7 8,8 9,7",
                           "game 3 black " + kBrain2 + " white " + recorder,
                           "opening 8,10 9,9 10,10 9,11",
                           "game 4 black " + recorder + " white " + kBrain2,
                           "opening 8,10 9,9 10,10 9,11",
                       }));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2].rfind(kBrain2 + " ", 0), 0u);
    EXPECT_EQ(lines.back().rfind(recorder + " ", 0), 0u);

    struct Expected {
        const char* black;
        std::vector<std::string> setupBlack, setupWhite;
        // After three stones black has one more than white, so white moves; after four they are
        // even and black moves.
        int firstMover;
    } games[] = {
        {"pbrain-duvo2", {"7,7", "9,7"}, {"8,8"}, CELL_WHITE},
        {"pbrain-recorder", {"7,7", "9,7"}, {"8,8"}, CELL_WHITE},
        {"pbrain-duvo2", {"8,10", "10,10"}, {"9,9", "9,11"}, CELL_BLACK},
        {"pbrain-recorder", {"8,10", "10,10"}, {"9,9", "9,11"}, CELL_BLACK},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        char file[32];
        std::snprintf(file, sizeof file, "game-%04d.sgf", i + 1);
        SgfRecord record;
        std::string error;
        ASSERT_TRUE(ParseSgf(ReadFile(dir / file), record, error)) << error;
        EXPECT_EQ(record.blackName, games[i].black);
        std::vector<std::string> black, white;
        // Splits the set-up stones by colour and keeps their order, which must be that of the line
        // in the file.
        for (const SgfMove& stone : record.setup) {
            (stone.nColour == CELL_BLACK ? black : white).push_back(CellOf(stone));
        }
        EXPECT_EQ(black, games[i].setupBlack);
        EXPECT_EQ(white, games[i].setupWhite);
        ASSERT_FALSE(record.moves.empty());
        EXPECT_EQ(record.moves.front().nColour, games[i].firstMover);
    }
    // The recorder is white to move in game 1, black in game 4.
    const std::vector<std::string> heard = Lines(ReadFile(log));
    std::vector<std::vector<std::string>> boards;
    // Collects what stands between each BOARD and its DONE: one line for a stone, with its cell
    // and then 1 for the brain's own or 2 for the other player's.
    for (size_t i = 0; i < heard.size(); ++i) {
        if (heard[i] == "BOARD") {
            const auto done = std::find(heard.begin() + i, heard.end(), "DONE");
            boards.emplace_back(heard.begin() + i + 1, done);
        }
    }
    // In game 1 the recorder is the first to move, so its first board is the opening alone, and as
    // white it sees 8,8 marked 1. The same holds for game 4 with black. In games 2 and 3 the other
    // player has added a stone by then.
    ASSERT_GE(boards.size(), 2u);
    EXPECT_EQ(boards.front(), (std::vector<std::string>{"7,7,2", "8,8,1", "9,7,2"}));
    const auto fourth = std::find(boards.begin(), boards.end(),
                                  std::vector<std::string>{"8,10,1", "9,9,2", "10,10,1", "9,11,2"});
    EXPECT_NE(fourth, boards.end());
}

// --black-turn-ms and --white-turn-ms follow their player when the colours
// switch; --turn-ms is the time of a player without one. The threads, told
// as INFO thread_num after the rule, likewise, and untold without them.
TEST(MatchRunner, EachPlayerHasItsOwnTurnTimeAndThreads) {
    const std::string recorder = std::string(DUVO_TEST_DATA) + "/brains/pbrain-recorder";
    struct Case {
        std::vector<std::string> times;
        const char* first;              // INFO timeout_turn the --black recorder hears
        const char* second;             // and the --white one
        const char* firstThreads = "";  // INFO thread_num the --black recorder hears; "": none
        const char* secondThreads = "";
    } cases[] = {
        {{"--black-turn-ms", "300", "--white-turn-ms", "700"}, "300", "700"},
        {{"--turn-ms", "400", "--white-turn-ms", "0"}, "400", "0"},
        {{"--turn-ms", "450"}, "450", "450"},
        {{"--turn-ms", "450", "--threads", "3"}, "450", "450", "3", "3"},
        {{"--black-threads", "4", "--turn-ms", "200"}, "200", "200", "4", ""},
        {{"--threads", "2", "--white-threads", "5"}, "1000", "1000", "2", "5"},
    };
    // The last case gives no turn time and expects 1000, which is therefore the default.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + std::string(" ") + c.second);
        CScratch dir;
        // Two recorders, each keeping what it hears in a log of its own.
        for (const char* name : {"a", "b"}) {
            // Both brains would inherit the same DUVO_BRAIN_LOG from the test, so each gets a
            // small script that sets its own and then becomes the recorder.
            std::ofstream(dir / (std::string("pbrain-") + name))
                << "#!/bin/sh\nDUVO_BRAIN_LOG='" << (dir / "heard-") << name << "' exec '"
                << recorder << "'\n";
            // A file written by a stream is not executable, and the program could not start it as
            // a brain without this.
            std::filesystem::permissions(dir / (std::string("pbrain-") + name),
                                         std::filesystem::perms::owner_all);
        }
        std::vector<std::string> args = {"--games",        "2",       "--black",
                                         dir / "pbrain-a", "--white", dir / "pbrain-b"};
        args.insert(args.end(), c.times.begin(), c.times.end());
        const ProcessResult run = RunProcess(kMatch, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const auto& [name, time, threads] : {std::tuple{"a", c.first, c.firstThreads},
                                                  std::tuple{"b", c.second, c.secondThreads}}) {
            std::vector<std::string> times;
            std::vector<std::string> told;
            std::string before;
            for (const std::string& line : Lines(ReadFile(dir / (std::string("heard-") + name)))) {
                if (line.rfind("INFO timeout_turn ", 0) == 0) {
                    times.push_back(line.substr(18));
                }
                if (line.rfind("INFO thread_num ", 0) == 0) {
                    told.push_back(line.substr(16));
                    // The threads must be told straight after the last line about the rule, which
                    // for the default rule is this one.
                    EXPECT_EQ(before, "INFO doublethree 1");
                }
                before = line;
            }
            // The value is heard twice, once in each of the two games. The colours switch between
            // them, so equal values show that the time goes with the player.
            EXPECT_EQ(times, (std::vector<std::string>{time, time})) << name;
            const std::vector<std::string> expected =
                *threads ? std::vector<std::string>{threads, threads} : std::vector<std::string>{};
            EXPECT_EQ(told, expected) << name;
        }
    }
}

// Under renju a forbidden stone of black loses the game: the fault line and
// the record tell why, the record names its rule, and the brain that played
// it, having kept to the protocol, plays on. The built-in players refuse the
// rules they do not play.
// A.I 3 against itself under renju: black never plays a forbidden stone,
// which the match would judge a loss.
TEST(MatchRunner, Ai3PlaysRenjuWithoutAForbiddenStone) {
    CScratch dir;
    // Four openings, each played with both colours, make the eight results counted at the end.
    std::ofstream(dir / "openings.txt") << "7,11 9,11 11,12 10,11\n8,12 8,11 7,9 9,12 7,7\n"
                                           "6,10 6,12 6,8 7,9\n9,9 9,11 9,8 10,11 8,8 9,7\n";
    const ProcessResult run =
        RunProcess(kMatch, {"--rule", "renju", "--openings", dir / "openings.txt", "--black", "ai3",
                            "--white", "ai3", "--ai3-nodes", "3000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int results = 0;
    for (const std::string& line : Lines(run.out)) {
        EXPECT_NE(line.rfind("fault ", 0), 0u) << line;
        EXPECT_EQ(line.find("forbidden"), std::string::npos) << line;
        results += line.rfind("result ", 0) == 0;
    }
    EXPECT_EQ(results, 8);
}

// Follows one losing stone through the output, the record and the brain's process, then checks
// that records name their rule and that players who do not support a rule are refused.
TEST(MatchRunner, RenjuForbiddenStonesLoseAndRecordsNameTheirRule) {
    // In the opening below black gets 0,1 0,2 0,3 and 1,0 2,0 3,0, so a stone at 0,0 makes four
    // down the column and four along the row at once. White's six stones have gaps between them,
    // and after twelve stones black is to move.
    CScratch dir;
    // The recorder, black, answers 0,0 first: two fours, down the column
    // and along the row.
    std::ofstream(dir / "openings.txt")
        << "0,1 10,10 0,2 12,10 0,3 14,10 1,0 10,12 2,0 12,12 3,0 14,12\n";
    // The script adds a line to starts each time it is run and then becomes the recorder, so the
    // lines count its starts.
    std::ofstream(dir / "pbrain-counted")
        << "#!/bin/sh\necho started >>'" << (dir / "starts") << "'\nexec '" << DUVO_TEST_DATA
        << "/brains/pbrain-recorder'\n";
    std::filesystem::permissions(dir / "pbrain-counted", std::filesystem::perms::owner_all);
    setenv("DUVO_BRAIN_LOG", (dir / "heard").c_str(), 1);
    const ProcessResult run =
        RunProcess(kMatch, {"--openings", dir / "openings.txt", "--rule", "renju", "--black",
                            dir / "pbrain-counted", "--white", kBrain1, "--sgf-dir", dir / "."});
    unsetenv("DUVO_BRAIN_LOG");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const auto fault =
        std::find(lines.begin(), lines.end(), "fault black forbidden stone 0,0: double four");
    ASSERT_NE(fault, lines.end()) << run.out;
    // The stone is printed before the fault it causes, and it stays in the record as the game's
    // only move.
    EXPECT_EQ(*(fault - 1), "black 0,0");
    EXPECT_EQ(*(fault + 1), "result white");
    SgfRecord record;
    std::string error;
    ASSERT_TRUE(ParseSgf(ReadFile(dir / "game-0001.sgf"), record, error)) << error;
    EXPECT_EQ(record.rule, GameRule::Renju);
    EXPECT_EQ(record.result, "W+F");
    EXPECT_EQ(record.comment, "fault black: forbidden stone 0,0: double four");
    ASSERT_EQ(record.moves.size(), 1u);
    EXPECT_EQ(CellOf(record.moves[0]), "0,0");
    // The recorder was not ended after its forbidden stone: it started once
    // for both games.
    EXPECT_EQ(ReadFile(dir / "starts"), "started\n");

    // A.I 3 and pbrain-duvo1 must play under all four rules, and RU in the record holds the name
    // as given to --rule.
    for (const char* rule : {"duvo", "freestyle", "standard", "renju"}) {
        SCOPED_TRACE(rule);
        const ProcessResult plain =
            RunProcess(kMatch, {"--opening", "8,8", "--rule", rule, "--black", "ai3", "--white",
                                kBrain1, "--ai3-nodes", "2000", "--sgf", dir / "plain.sgf"});
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_TRUE(ParseSgf(ReadFile(dir / "plain.sgf"), record, error)) << error;
        EXPECT_EQ(record.rule, RuleNamed(rule));
        EXPECT_NE(ReadFile(dir / "plain.sgf").find(std::string("RU[") + rule + "]"),
                  std::string::npos);
    }

    // The first case names no players, so the built-in defaults are what is refused. The next two
    // have ai1 or ai2 on one side only, which is enough. The last gives a name that is no rule.
    const std::vector<std::vector<std::string>> refused = {
        {"--rule", "freestyle"},
        {"--rule", "standard", "--black", kBrain2, "--white", "ai1"},
        {"--rule", "renju", "--black", "ai2", "--white", kBrain2},
        {"--rule", "gomoku", "--black", kBrain2, "--white", kBrain1},
    };
    for (const std::vector<std::string>& args : refused) {
        // The first case has only two arguments, so the fourth is read only where there is one.
        SCOPED_TRACE(args[1] + " " + (args.size() > 3 ? args[3] : ""));
        const ProcessResult bad = RunProcess(kMatch, args);
        EXPECT_EQ(bad.exitCode, 2);
        EXPECT_EQ(bad.out, "");
        EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << bad.err;
    }
}

}  // namespace

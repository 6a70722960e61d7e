// duvo-ai3-match: "A.I 3" against "A.I 1", "A.I 2" and itself from every
// opening cell 4..12 x 4..12 (or of the whole board) with either colour,
// through CGame's own game loop, so that its five test and refusals judge
// every stone.
#include <CLI/CLI.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ai3Source.h"
#include "game/Game.h"
#include "image/File.h"
#include "rules/CellText.h"
#include "tools/common/Text.h"
#include "tools/common/WriteAll.h"

namespace {

constexpr const char* kOpponentNames[3] = {"ai1", "ai2", "self"};

struct Outcome {
    int wins = 0;
    int losses = 0;
    int draws = 0;
    int faults = 0;   // the game's faults, refused stones and late answers of A.I 3
    int refused = 0;  // stones of A.I 3 the game refused
    int late = 0;     // answers over the time budget + 50 ms
    Ai3Counts search;

    Outcome& operator+=(const Outcome& o) {
        wins += o.wins;
        losses += o.losses;
        draws += o.draws;
        faults += o.faults;
        refused += o.refused;
        late += o.late;
        search += o.search;
        return *this;
    }
};

// Counts the refusals of one colour's stones, and keeps the stones on the
// board in the order they were played, for --record.
class CRefusalCounter final : public CGameObserver {
public:
    explicit CRefusalCounter(int colour) : m_colour(colour) {}
    void OnStonePlaced(int nCol, int nRow, int nColour) override {
        m_last = nColour;
        stones.push_back({nCol, nRow, nColour});
        if (trace) {
            std::fprintf(stderr, "%s %s\n", ColourWord(nColour).c_str(),
                         CellText(nCol, nRow).c_str());
        }
    }
    // The game's black stone before black's first move, so that a trace
    // is the whole game.
    void OnOpeningStone(int nCol, int nRow) override {
        stones.push_back({nCol, nRow, CELL_BLACK});
        if (trace) {
            std::fprintf(stderr, "opening black %s\n", CellText(nCol, nRow).c_str());
        }
    }
    bool trace = false;
    void OnMessage(GameMessage message, const char*) override {
        if (message == GameMessage::DoubleThree && m_last == m_colour) {
            ++refused;
        }
        // The refused stone goes back with the move before it.
        if (message == GameMessage::DoubleThree) {
            stones.resize(stones.size() - std::min<size_t>(stones.size(), 2));
        }
        if (trace && message == GameMessage::DoubleThree) {
            std::fprintf(stderr, "refused\n");
        }
    }
    int refused = 0;
    std::vector<Ai3Stone> stones;  // the board's stones, in the order played

private:
    int m_colour;
    int m_last = CELL_EMPTY;
};

struct Job {
    int opponent;  // 0 A.I 1, 1 A.I 2, 2 A.I 3 at the opponent's budget
    int col;
    int row;
    int colour;  // of A.I 3
};

struct Settings {
    Ai3Limits limits;
    Ai3Limits opponentLimits;
    Ai3Options options;
    Ai3Options opponentOptions;
    bool verbose = false;
    bool trace = false;
    int64_t reviewNodes = 0;
    std::optional<std::array<int, 2>> firstReply;
    bool record = false;
};

// One game for --record: the winner (B, W or D for a draw), then every stone
// as col,row,colour (2 black, 1 white), the opening stone first.
std::string RecordLine(int winner, const std::vector<Ai3Stone>& stones) {
    std::string line = winner == CELL_BLACK ? "B" : winner == CELL_WHITE ? "W" : "D";
    for (const Ai3Stone& s : stones) {
        line += ' ' + CellText(s.col, s.row) + ',' + std::to_string(s.colour);
    }
    return line + '\n';
}

Outcome Play(const Job& job, const Settings& settings, std::string* record) {
    CAi3Source ai3(settings.limits);
    ai3.SetOptions(settings.options);
    CAi1Source ai1;
    CAi2Source ai2;
    CAi3Source other(settings.opponentLimits);
    other.SetOptions(settings.opponentOptions);
    CMoveSource* opponent = job.opponent == 0   ? static_cast<CMoveSource*>(&ai1)
                            : job.opponent == 1 ? static_cast<CMoveSource*>(&ai2)
                                                : static_cast<CMoveSource*>(&other);
    CRefusalCounter counter(job.colour);
    counter.trace = settings.trace;
    ai3.m_trace = settings.trace;
    ai3.m_reviewNodes = settings.reviewNodes;
    ai3.m_firstReply = settings.firstReply;
    if (settings.trace) {
        std::fprintf(stderr, "game: A.I 3 %s against %s\n", ColourWord(job.colour).c_str(),
                     kOpponentNames[job.opponent]);
    }
    CGame game(&counter);
    CMoveSource& black = job.colour == CELL_BLACK ? static_cast<CMoveSource&>(ai3) : *opponent;
    CMoveSource& white = job.colour == CELL_WHITE ? static_cast<CMoveSource&>(ai3) : *opponent;
    const GameResult result = game.PlayComputerGame(job.col, job.row, black, white);

    if (record != nullptr && result.nFaultColour == CELL_EMPTY) {
        *record = RecordLine(result.nWinner, counter.stones);
    }
    Outcome o;
    o.refused = counter.refused;
    o.search = ai3.m_counts;
    o.late = settings.limits.timeMs > 0 && o.search.maxMs > settings.limits.timeMs + 50;
    if (result.nFaultColour == job.colour || o.refused > 0 || o.late) {
        o.faults = 1;
    } else if (result.nWinner == job.colour) {
        o.wins = 1;
    } else if (result.nWinner == CELL_EMPTY) {
        o.draws = 1;
    } else {
        o.losses = 1;
    }
    if (settings.verbose) {
        std::fprintf(stderr, "opp %d open %s ai3 %s: %s in %d moves%s\n", job.opponent,
                     CellText(job.col, job.row).c_str(), ColourWord(job.colour).c_str(),
                     o.wins     ? "win"
                     : o.losses ? "loss"
                     : o.draws  ? "draw"
                                : "fault",
                     game.GetMoveCount(), result.faultReason.c_str());
    }
    return o;
}

// The techniques that --without can switch off, each with how.
struct Technique {
    const char* name;
    void (*switchOff)(Ai3Options&);
};

constexpr Technique kTechniques[] = {
    {"vcf",
     [](Ai3Options& o) {
         o.vcf = false;
         o.vct = false;
     }},
    {"vct", [](Ai3Options& o) { o.vct = false; }},
    {"leafvcf", [](Ai3Options& o) { o.leafVcfDepth = 0; }},
    {"defend", [](Ai3Options& o) { o.defend = false; }},
    {"treedefend", [](Ai3Options& o) { o.defendInTree = false; }},
    {"branch", [](Ai3Options& o) { o.maxBranch = 0; }},
    {"lmr", [](Ai3Options& o) { o.lmr = false; }},
    {"doublethreat", [](Ai3Options& o) { o.doubleThreat[0] = o.doubleThreat[1] = 0; }},
    {"fitted", [](Ai3Options& o) { o.blackWeights = 0; }},
    {"handset", [](Ai3Options& o) { o.whiteWeights = 1; }},
    {"theirrefusals", [](Ai3Options& o) { o.opponentRefusals = false; }},
    {"caution", [](Ai3Options& o) { o.ownPercent = 100; }},
    {"threedefences", [](Ai3Options& o) { o.threeDefences = false; }},
    {"vctblocks", [](Ai3Options& o) { o.vctBlocks = false; }},
};

// The whole A.I 3, or without the named technique ("": none).
Ai3Options Without(const std::string& technique) {
    Ai3Options options;
    for (const Technique& t : kTechniques) {
        if (technique == t.name) {
            t.switchOff(options);
        }
    }
    return options;
}

// What a worker sends the parent for each game, followed by lineSize bytes
// of the game's --record line.
struct PipeRecord {
    size_t index;  // in the job list
    Outcome outcome;
    size_t lineSize;
};

// What the command line asks for beyond the settings of a game.
struct RunOptions {
    Settings settings;
    std::string opponents = "ai1,ai2,self";
    int jobs = 6;
    int selfPercent = 50;
    size_t hashMb = 16;
    std::string without;
    std::string selfWithout;
    std::string recordFile;
    std::string only;
    std::vector<int> firstReply;
    bool everyCell = false;
};

// What the workers have sent: the outcomes summed by opponent and colour
// (index CELL_*), each game's --record line in the order of the jobs.
struct Results {
    Outcome table[3][3];
    std::vector<std::string> lines;
    size_t games = 0;
    bool complete = true;
};

void AddGameOptions(CLI::App& app, RunOptions& run) {
    Settings& settings = run.settings;
    app.add_option("--nodes", settings.limits.nodes, "node budget of a move (0: none)");
    app.add_option("--ms", settings.limits.timeMs, "time budget of a move in ms (0: none)");
    app.add_option("--depth", settings.limits.depth,
                   "last iteration of the tree search (0: until a budget stops it)");
    app.add_option("--hash-mb", run.hashMb, "transposition table in MB")
        ->check(CLI::Range(size_t{0}, size_t{1} << 16));
    app.add_option("--opponents", run.opponents, "comma list of ai1, ai2, self");
    app.add_option("--self-percent", run.selfPercent, "budget of the self opponent, in percent");
    std::vector<std::string> techniques;
    for (const Technique& t : kTechniques) {
        techniques.emplace_back(t.name);
    }
    app.add_option("--without", run.without, "play A.I 3 without a technique")
        ->check(CLI::IsMember(techniques));
    app.add_option("--self-without", run.selfWithout, "the self opponent without a technique")
        ->check(CLI::IsMember(techniques));
    app.add_option("--first-reply", run.firstReply,
                   "A.I 3's first stone as white at DX,DY (across, down) from the opening stone")
        ->delimiter(',')
        ->expected(2)
        ->check(CLI::Range(-(BOARD_SIZE - 1), BOARD_SIZE - 1));
}

void AddRunOptions(CLI::App& app, RunOptions& run) {
    app.add_option("--jobs", run.jobs, "games played at once, in separate processes")
        ->check(CLI::Range(1, 8));
    app.add_flag("--verbose", run.settings.verbose, "one line per game");
    app.add_option("--record", run.recordFile,
                   "write every game, its result and stones, one line each, to the file");
    CLI::Option* onlyOption = app.add_option(
        "--only", run.only,
        "one opening cell C,R, with every stone and A.I 3's score, depth and nodes printed");
    app.add_option("--review", run.settings.reviewNodes,
                   "with --only, each position of A.I 3 searched again at this many nodes")
        ->check(CLI::PositiveNumber)
        ->needs(onlyOption);
    app.add_flag("--all-openings", run.everyCell,
                 "every cell of the board as the opening, not only 4..12, for a wider measure");
}

// The settings that follow from the options once they are read.
void DeriveSettings(RunOptions& run) {
    Settings& settings = run.settings;
    settings.limits.hashBytes = run.hashMb << 20;
    settings.trace = !run.only.empty();
    if (settings.trace) {
        // Traces of games played at once would interleave line by line.
        run.jobs = 1;
    }
    settings.record = !run.recordFile.empty();
    if (!run.firstReply.empty()) {
        settings.firstReply = std::array<int, 2>{run.firstReply[0], run.firstReply[1]};
    }
    settings.options = Without(run.without);
    settings.opponentOptions = Without(run.selfWithout);
    settings.opponentLimits = settings.limits;
    settings.opponentLimits.nodes = settings.limits.nodes * run.selfPercent / 100;
    settings.opponentLimits.timeMs = settings.limits.timeMs * run.selfPercent / 100;
}

std::vector<Job> JobsOf(const RunOptions& run) {
    std::vector<Job> all;
    const int first = run.everyCell ? 0 : CGame::kOpeningFirst;
    const int last = run.everyCell ? BOARD_SIZE - 1 : CGame::kOpeningLast;
    for (int opponent = 0; opponent < 3; ++opponent) {
        if (run.opponents.find(kOpponentNames[opponent]) == std::string::npos) {
            continue;
        }
        for (int colour : {CELL_BLACK, CELL_WHITE}) {
            for (int col = first; col <= last; ++col) {
                for (int row = first; row <= last; ++row) {
                    if (run.only.empty() || run.only == CellText(col, row)) {
                        all.push_back({opponent, col, row, colour});
                    }
                }
            }
        }
    }
    return all;
}

// A worker plays every jobs-th game from its first and sends each down fd.
[[noreturn]] void RunWorker(int fd, size_t first, size_t step, const std::vector<Job>& all,
                            const Settings& settings) {
    for (size_t i = first; i < all.size(); i += step) {
        std::string line;
        const Outcome o = Play(all[i], settings, settings.record ? &line : nullptr);
        const PipeRecord record{i, o, line.size()};
        if (!WriteAll(fd,
                      std::string_view(reinterpret_cast<const char*>(&record), sizeof record)) ||
            !WriteAll(fd, line)) {
            _exit(1);
        }
    }
    _exit(0);
}

// The messages that have come whole at the front of pending, taken off it.
void TakeMessages(std::string& pending, const std::vector<Job>& all, Results& results) {
    size_t used = 0;
    PipeRecord record;
    while (pending.size() - used >= sizeof record) {
        std::memcpy(&record, pending.data() + used, sizeof record);
        if (record.index >= all.size()) {
            results.complete = false;
            used = pending.size();
            break;
        }
        if (pending.size() - used - sizeof record < record.lineSize) {
            break;
        }
        const Job& job = all[record.index];
        results.table[job.opponent][job.colour] += record.outcome;
        results.lines[record.index].assign(pending, used + sizeof record, record.lineSize);
        ++results.games;
        used += sizeof record + record.lineSize;
    }
    pending.erase(0, used);
}

// Reads the workers' pipes as their bytes come, so that no worker waits on
// a full pipe while another is read, until every pipe has ended.
void Collect(const std::vector<int>& fds, const std::vector<Job>& all, Results& results) {
    std::vector<pollfd> polls;
    for (int fd : fds) {
        polls.push_back({fd, POLLIN, 0});
    }
    std::vector<std::string> pending(fds.size());
    std::vector<char> buffer(size_t{1} << 16);
    for (size_t open = fds.size(); open > 0;) {
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            results.complete = false;
            break;
        }
        for (size_t w = 0; w < polls.size(); ++w) {
            if (polls[w].fd < 0 || polls[w].revents == 0) {
                continue;
            }
            const ssize_t n = read(polls[w].fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n > 0) {
                pending[w].append(buffer.data(), static_cast<size_t>(n));
                TakeMessages(pending[w], all, results);
                continue;
            }
            // The end of the pipe: a message cut off means the worker stopped.
            results.complete = results.complete && n == 0 && pending[w].empty();
            polls[w].fd = -1;
            --open;
        }
    }
}

// Plays the jobs in worker processes (g_board is one per process) and
// gathers what they send.
Results PlayInWorkers(const std::vector<Job>& all, const Settings& settings, int jobs) {
    Results results;
    results.lines.resize(all.size());
    std::vector<int> fds;
    std::vector<pid_t> pids;
    for (int w = 0; w < jobs; ++w) {
        int pair[2];
        if (pipe(pair) != 0) {
            results.complete = false;
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pair[0]);
            for (int fd : fds) {
                close(fd);
            }
            RunWorker(pair[1], static_cast<size_t>(w), static_cast<size_t>(jobs), all, settings);
        }
        close(pair[1]);
        if (pid < 0) {
            close(pair[0]);
            results.complete = false;
            break;
        }
        fds.push_back(pair[0]);
        pids.push_back(pid);
    }
    Collect(fds, all, results);
    for (int fd : fds) {
        close(fd);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        results.complete = results.complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    results.complete = results.complete && results.games == all.size();
    return results;
}

void PrintTable(const Settings& settings, const std::string& without, const Results& results) {
    const std::string depth =
        settings.limits.depth > 0 ? ", depth " + std::to_string(settings.limits.depth) : "";
    std::printf("A.I 3 at %lld nodes, %d ms a move%s%s%s\n",
                static_cast<long long>(settings.limits.nodes), settings.limits.timeMs,
                depth.c_str(), without.empty() ? "" : ", without ", without.c_str());
    std::printf("%-6s %-6s %5s %6s %5s %6s %7s %6s %6s %8s %9s %6s %8s\n", "versus", "as", "wins",
                "losses", "draws", "faults", "refused", "late", "max ms", "ms/move", "knodes/s",
                "depth", "threat %");
    for (int opponent = 0; opponent < 3; ++opponent) {
        for (int colour : {CELL_BLACK, CELL_WHITE}) {
            const Outcome& o = results.table[opponent][colour];
            const Ai3Counts& s = o.search;
            if (o.wins + o.losses + o.draws + o.faults == 0) {
                continue;
            }
            std::printf(
                "%-6s %-6s %5d %6d %5d %6d %7d %6d %6d %8.1f %9.0f %6.1f %8.1f\n",
                kOpponentNames[opponent], ColourWord(colour).c_str(), o.wins, o.losses, o.draws,
                o.faults, o.refused, o.late, s.maxMs,
                s.moves ? static_cast<double>(s.totalMs) / static_cast<double>(s.moves) : 0.0,
                s.totalMs ? static_cast<double>(s.nodes) / static_cast<double>(s.totalMs) : 0.0,
                s.searched ? static_cast<double>(s.depths) / static_cast<double>(s.searched) : 0.0,
                s.nodes ? 100.0 * static_cast<double>(s.threatNodes) / static_cast<double>(s.nodes)
                        : 0.0);
        }
    }
}

// The games in the order of the jobs, through a temporary file, so that a
// run that fails leaves the file as it was.
bool WriteRecord(const std::string& name, const std::vector<std::string>& lines, bool complete) {
    if (!complete) {
        std::fprintf(stderr, "duvo-ai3-match: a worker stopped; %s not written\n", name.c_str());
        return false;
    }
    CSaveFile file;
    try {
        if (!file.Open(name.c_str())) {
            std::fprintf(stderr, "duvo-ai3-match: cannot write %s\n", name.c_str());
            return false;
        }
        for (const std::string& line : lines) {
            file.Write(line.data(), static_cast<unsigned>(line.size()));
        }
    } catch (const CFileException& e) {
        std::fprintf(stderr, "duvo-ai3-match: %s\n", e.what());
        return false;
    }
    if (!file.Commit()) {
        std::fprintf(stderr, "duvo-ai3-match: %s\n", file.GetError().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    CLI::App app{"Plays A.I 3 against A.I 1, A.I 2 and itself from every opening cell 4..12."};
    RunOptions run;
    run.settings.limits.timeMs = 0;
    run.settings.limits.nodes = 100000;
    AddGameOptions(app, run);
    AddRunOptions(app, run);
    CLI11_PARSE(app, argc, argv);
    DeriveSettings(run);

    const std::vector<Job> all = JobsOf(run);
    const Results results = PlayInWorkers(all, run.settings, run.jobs);
    PrintTable(run.settings, run.without, results);
    return run.settings.record && !WriteRecord(run.recordFile, results.lines, results.complete) ? 1
                                                                                                : 0;
}

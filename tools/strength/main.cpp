// duvo-strength: measures one brain against another as chess engines are
// measured: pairs of games from balanced openings, each opening once with
// each colour, played as processes through duvo-match so that the time and
// the protocol are real; prints W-L-D, the score and the Elo difference with
// their 95 % intervals, and can stop early by a sequential test.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/strength/MatchStats.h"

extern char** environ;

namespace {

struct Options {
    std::string newBrain;
    std::string baseBrain;
    std::string openingsPath;
    std::string matchPath;
    std::string rule;
    int newMs = 1000;
    int baseMs = 1000;
    int newThreads = 0;  // INFO thread_num; 0: not told
    int baseThreads = 0;
    int jobs = 2;
    int rounds = 1;
    int limit = 0;             // openings played at most, 0: all
    std::vector<double> sprt;  // elo0, elo1
    double alpha = 0.05;
    double beta = 0.05;
};

// The write end of the pipe that wakes the loop on a signal.
int g_wakeFd = -1;
// The last signal caught, 0 for none. It ends the loop in Match::Wait and gives Run its exit
// status.
volatile sig_atomic_t g_signal = 0;

// Does only what a signal handler may: sets a flag and calls write. The flag is set before the
// byte goes out, so the loop that the byte wakes already sees it. A failed write can be ignored
// when the pipe is full, since a byte is then waiting there anyway.
void OnSignal(int sig) {
    g_signal = sig;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(g_wakeFd, &byte, 1);
}

// One slot for a running duvo-match, used again for pair after pair. A pid of -1 marks the slot
// free and an out of -1 means no pipe is open; text gathers the output until its end, as the table
// can arrive in pieces.
struct Job {
    pid_t pid = -1;
    int out = -1;
    std::string text;
    std::string opening;
    std::string errors;  // the file of its standard error
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Leaves out blank lines and those whose first visible character is '#'; the others are kept
// whole, leading spaces included. A file without a single opening is an error, so Queue has
// something to repeat.
std::vector<std::string> ReadOpenings(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error(path + ": " + std::strerror(errno));
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') {
            lines.push_back(line);
        }
    }
    if (lines.empty()) {
        throw std::runtime_error(path + ": no opening");
    }
    return lines;
}

// The brain under test is named as black here, and ReadPair counts on that when it takes the
// table's first row. Rule and thread options are passed only when set, which leaves the choice to
// duvo-match otherwise.
std::vector<std::string> MatchArguments(const Options& o, const std::string& openingFile) {
    std::vector<std::string> args = {o.matchPath,
                                     "--openings",
                                     openingFile,
                                     "--black",
                                     o.newBrain,
                                     "--white",
                                     o.baseBrain,
                                     "--black-turn-ms",
                                     std::to_string(o.newMs),
                                     "--white-turn-ms",
                                     std::to_string(o.baseMs)};
    if (!o.rule.empty()) {
        args.insert(args.end(), {"--rule", o.rule});
    }
    if (o.newThreads > 0) {
        args.insert(args.end(), {"--black-threads", std::to_string(o.newThreads)});
    }
    if (o.baseThreads > 0) {
        args.insert(args.end(), {"--white-threads", std::to_string(o.baseThreads)});
    }
    return args;
}

// duvo-match in a process group of its own, its standard output on a pipe
// and its standard error in a file beside the opening's, shown only when it
// fails: the games' own messages would bury the score.
Job Start(const Options& o, const std::string& opening, const std::string& openingFile) {
    {
        // The inner block closes the stream, and so flushes it, before duvo-match is started to
        // read the file.
        std::ofstream f(openingFile, std::ios::trunc);
        f << opening << '\n';
        if (!f) {
            throw std::runtime_error(openingFile + ": cannot write");
        }
    }
    int fds[2];
    // Close-on-exec keeps these ends out of the other duvo-matches. One that inherited a write end
    // would hold this pipe open, and its end of file would not come until that process had gone
    // too.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made on standard output does not inherit close-on-exec, so it alone survives into
    // duvo-match.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string errors = openingFile + ".err";
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered as the child's own pid, which is what lets KillAll signal
    // -pid. It also takes the child out of the terminal's foreground group, so Ctrl-C reaches this
    // program and not duvo-match directly.
    posix_spawnattr_setpgroup(&attr, 0);
    const std::vector<std::string> args = MatchArguments(o, openingFile);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        // These pointers lead into the strings of args, which therefore has to stay alive and
        // unchanged until the spawn has returned.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    Job job;
    // posix_spawn returns its error number instead of setting errno, hence strerror(err) below.
    const int err = posix_spawn(&job.pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The parent must give up its own write end: while it is open, read would not report the end
    // of the output and the pair would never be finished.
    close(fds[1]);
    if (err != 0) {
        close(fds[0]);
        throw std::runtime_error(o.matchPath + ": " + std::strerror(err));
    }
    job.out = fds[0];
    job.opening = opening;
    job.errors = errors;
    return job;
}

struct PairResult {
    int wins = 0;
    int losses = 0;
    int draws = 0;
};

// A count of duvo-match's table; -1 for anything else.
int ParseCount(const std::string& word) {
    int count = -1;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    // The whole word must be digits: "12x" parses as 12 but stops short of the end and gives -1,
    // as an empty word does.
    return error == std::errc() && end == word.data() + word.size() ? count : -1;
}

// The games of the player under test in the pair, from the table duvo-match
// ends a series with: its first row is the first game's black, the player
// under test.
PairResult ReadPair(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool table = false;
    while (std::getline(in, line)) {
        // Anything before the heading is passed over. The first line after it decides: it is
        // either a valid row or the reason to throw.
        if (line.rfind("player ", 0) == 0) {
            table = true;
            continue;
        }
        if (table) {
            // The counts are the row's last four words (wins, losses, draws,
            // faults); the label before them may hold spaces, as "#1" when
            // both brains are one program.
            std::istringstream row(line);
            std::vector<std::string> words;
            for (std::string word; row >> word;) {
                words.push_back(word);
            }
            PairResult r{-1, -1, -1};
            // Five words are one of label and four counts. The row "#1 a 1 0 1 0" has n = 6, so
            // words 2, 3 and 4 give one win, no loss and one draw.
            if (words.size() >= 5) {
                const size_t n = words.size();
                r = PairResult{ParseCount(words[n - 4]), ParseCount(words[n - 3]),
                               ParseCount(words[n - 2])};
            }
            // The sum of 2 makes sure that both games were played, and keeps the index that Finish
            // hands to PairCounts::Add within 0 to 4.
            if (r.wins < 0 || r.losses < 0 || r.draws < 0 || r.wins + r.losses + r.draws != 2) {
                break;
            }
            return r;
        }
    }
    throw std::runtime_error("duvo-match ended without the table of a pair:\n" + text);
}

// SIGTERM first, so that each duvo-match ends its brains' process groups and
// removes its files; SIGKILL for what is still there after three seconds.
void KillAll(std::vector<Job>& jobs) {
    for (Job& job : jobs) {
        if (job.pid > 0) {
            // A negative pid addresses the process group that Start made for the child.
            kill(-job.pid, SIGTERM);
        }
    }
    for (int waited = 0; waited < 300; ++waited) {
        bool left = false;
        for (Job& job : jobs) {
            if (job.pid > 0 && waitpid(job.pid, nullptr, WNOHANG) == job.pid) {
                // A reaped pid is forgotten at once, because the system may give the number to
                // another process. When every slot is free already, the first pass finds nothing
                // left and the wait ends without a sleep.
                job.pid = -1;
            }
            left = left || job.pid > 0;
        }
        if (!left) {
            break;
        }
        usleep(10000);
    }
    for (Job& job : jobs) {
        if (job.pid > 0) {
            kill(-job.pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait may block; it collects the child so that no
            // zombie stays.
            waitpid(job.pid, nullptr, 0);
            job.pid = -1;
        }
        if (job.out >= 0) {
            close(job.out);
            job.out = -1;
        }
    }
}

void PrintSummary(const Options& o, const PairCounts& counts, int wins, int losses, int draws) {
    std::printf("games %d: %d won, %d lost, %d drawn\n", wins + losses + draws, wins, losses,
                draws);
    std::printf("pairs (0, 1/2, 1, 3/2, 2 points): %lld %lld %lld %lld %lld\n",
                static_cast<long long>(counts.pairs[0]), static_cast<long long>(counts.pairs[1]),
                static_cast<long long>(counts.pairs[2]), static_cast<long long>(counts.pairs[3]),
                static_cast<long long>(counts.pairs[4]));
    // Before the first finished pair there is no estimate, and the score and Elo lines are left
    // out. The sprt line still appears, with a ratio of 0.
    if (const auto e = Estimate(counts)) {
        std::printf("score %.1f %% [%.1f, %.1f]\n", 100 * e->score, 100 * e->low, 100 * e->high);
        std::printf("elo %+.0f [%+.0f, %+.0f]\n", e->elo, e->eloLow, e->eloHigh);
    }
    if (o.sprt.size() == 2) {
        const SprtTest test{o.sprt[0], o.sprt[1], o.alpha, o.beta};
        const SprtVerdict v = Judge(test, counts);
        std::printf("sprt elo0 %g elo1 %g: llr %.2f [%.2f, %.2f] %s\n", test.elo0, test.elo1,
                    test.Llr(counts), test.LowerBound(), test.UpperBound(),
                    v == SprtVerdict::acceptH1   ? "H1 accepted"
                    : v == SprtVerdict::acceptH0 ? "H0 accepted"
                                                 : "undecided");
    }
    std::fflush(stdout);
}

std::string DefaultMatchPath() {
    std::error_code ec;
    // On Linux this link names the running program's file, so duvo-match is looked for beside it
    // whatever the working directory is.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "duvo-match" : (self.parent_path() / "duvo-match").string();
}

// The openings in the order they are played: the file's, as many rounds as
// asked, cut to the limit.
std::vector<std::string> Queue(const Options& o) {
    const std::vector<std::string> openings = ReadOpenings(o.openingsPath);
    std::vector<std::string> queue;
    for (int r = 0; r < o.rounds; ++r) {
        queue.insert(queue.end(), openings.begin(), openings.end());
    }
    // The limit counts over all rounds: 50 openings in 3 rounds make 150, and a limit of 120 keeps
    // two full rounds and 20 openings of the third.
    if (o.limit > 0 && queue.size() > static_cast<std::size_t>(o.limit)) {
        queue.resize(static_cast<std::size_t>(o.limit));
    }
    return queue;
}

// The read end of a pipe that a signal writes to, so that the wait for
// duvo-match's output ends at once.
int CatchSignals() {
    int wake[2];
    // Non-blocking, so that a full pipe cannot hang the signal handler, which writes to it.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    // Set before the handlers are installed, so that OnSignal does not find the descriptor still
    // at -1.
    g_wakeFd = wake[1];
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(sig, &sa, nullptr);
    }
    return wake[0];
}

// The pairs played so far and the openings still to start.
struct Match {
    explicit Match(const Options& o) : options(o) {}

    // Only a reference: the options must outlive the match.
    const Options& options;
    std::vector<std::string> queue;
    std::filesystem::path folder;
    // Sized once by Run, one slot for each pair played at once. Wait keeps pointers into it, so it
    // must not be resized while the loop runs.
    std::vector<Job> jobs;
    std::size_t next = 0;
    PairCounts counts;
    int wins = 0, losses = 0, draws = 0;
    // Once true it stays true: no new pair starts, but those running are played out and counted.
    bool decided = false;

    // Fills each free slot with the next opening. Files are named by slot, not by opening, so a
    // name is used again only after the slot's former duvo-match has been collected. Assigning a
    // new Job also clears the old text, which would otherwise be read as this pair's table.
    void StartFree() {
        for (std::size_t j = 0; j < jobs.size() && !decided && next < queue.size(); ++j) {
            if (jobs[j].pid < 0) {
                jobs[j] = Start(options, queue[next++], folder / ("opening-" + std::to_string(j)));
            }
        }
    }

    // A pair's duvo-match has ended: its table counts.
    void Finish(Job& job) {
        close(job.out);
        job.out = -1;
        int wstatus = 0;
        waitpid(job.pid, &wstatus, 0);
        // Cleared before anything below can throw, so that KillAll does not signal a process
        // already collected.
        job.pid = -1;
        if (!WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
            throw std::runtime_error("duvo-match failed on the opening " + job.opening + ":\n" +
                                     ReadText(job.errors));
        }
        const PairResult pair = ReadPair(job.text);
        // In half points, a win is 2 and a draw 1: a win and a draw make 3, the count of pairs
        // worth 3/2 points.
        counts.Add(2 * pair.wins + pair.draws);
        wins += pair.wins;
        losses += pair.losses;
        draws += pair.draws;
        const Options& o = options;
        decided = decided || (o.sprt.size() == 2 && Judge({o.sprt[0], o.sprt[1], o.alpha, o.beta},
                                                          counts) != SprtVerdict::goOn);
    }

    // Reads what the running duvo-matches wrote; false when none runs or a
    // signal came.
    bool Wait(int wake) {
        std::vector<pollfd> fds;
        // which[i] is the job behind fds[i]. The wake descriptor is added after all jobs, so the
        // indexes agree and the reading loop stops short of it.
        std::vector<Job*> which;
        for (Job& job : jobs) {
            if (job.out >= 0) {
                fds.push_back({job.out, POLLIN, 0});
                which.push_back(&job);
            }
        }
        // StartFree has just run, so no open pipe means that nothing is left to play or that the
        // test has decided and the last pair is in.
        if (fds.empty()) {
            return false;
        }
        fds.push_back({wake, POLLIN, 0});
        // No timeout is needed, as output, an ended child or a signal each wake it. An interrupted
        // poll is no failure; the check of g_signal below deals with it.
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        for (std::size_t i = 0; g_signal == 0 && i < which.size(); ++i) {
            // Tests for any event, not POLLIN alone: a child that closes its output may raise only
            // POLLHUP, and the read must still run to see the end.
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            // One read for each ready pipe, so that it does not block; whatever is left makes the
            // next poll return at once.
            const ssize_t n = read(which[i]->out, buffer, sizeof buffer);
            if (n > 0) {
                which[i]->text.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // No more output: the process has ended or is about to, and Finish waits for its
                // status.
                Finish(*which[i]);
            }
        }
        return g_signal == 0;
    }
};

int Run(const Options& o) {
    char tmpl[] = "/tmp/duvo-strength-XXXXXX";
    // mkdtemp replaces the X's in place, so tmpl must be a writable array and holds the folder's
    // real name afterwards.
    if (mkdtemp(tmpl) == nullptr) {
        throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
    }
    Match match{o};
    match.queue = Queue(o);
    match.folder = tmpl;
    match.jobs.resize(static_cast<std::size_t>(o.jobs));
    const int wake = CatchSignals();
    try {
        // Starting comes before waiting in every pass, so a slot that Wait has freed is filled
        // again before the next poll. An exception from either step ends the other duvo-matches
        // before it goes on to main.
        do {
            match.StartFree();
        } while (match.Wait(wake));
    } catch (...) {
        KillAll(match.jobs);
        std::filesystem::remove_all(match.folder);
        throw;
    }
    // After a normal end no child is left and this returns at once; after a signal it stops the
    // pairs under way, which are not counted. The folder goes only afterwards, since running
    // duvo-matches have their files in it.
    KillAll(match.jobs);
    std::filesystem::remove_all(match.folder);
    PrintSummary(o, match.counts, match.wins, match.losses, match.draws);
    // The shell's convention for a death by signal: SIGINT, number 2, gives 130. The summary of
    // the finished pairs is printed either way.
    return g_signal != 0 ? 128 + g_signal : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Plays one brain against another from every opening of a file, once with each colour, "
        "through duvo-match, and prints the score and the Elo difference with their 95 % "
        "intervals."};
    Options o;
    app.add_option("--new", o.newBrain, "the brain under test")->required();
    app.add_option("--base", o.baseBrain, "the brain it is measured against")->required();
    app.add_option("--openings", o.openingsPath, "a file of openings, one a line")->required();
    // Stays -1 when the option is not given, so that 0 can be told from no value.
    int turnMs = -1;
    app.add_option("--turn-ms", turnMs, "the time a move of either brain");
    app.add_option("--new-ms", o.newMs, "the time a move of the brain under test");
    app.add_option("--base-ms", o.baseMs, "the time a move of the other brain");
    app.add_option("--rule", o.rule, "duvo, standard or freestyle, as duvo-match takes it");
    app.add_option("--new-threads", o.newThreads,
                   "the threads of the brain under test, told as INFO thread_num")
        ->check(CLI::Range(1, 64));
    app.add_option("--base-threads", o.baseThreads, "the same for the other brain")
        ->check(CLI::Range(1, 64));
    app.add_option("--jobs", o.jobs, "pairs played at once")->check(CLI::Range(1, 256));
    app.add_option("--rounds", o.rounds, "times through the openings")->check(CLI::Range(1, 1000));
    app.add_option("--limit", o.limit, "play only the first N openings (of all rounds)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--sprt", o.sprt, "ELO0,ELO1: stop once the sequential test decides")
        ->delimiter(',')
        ->expected(2);
    app.add_option("--alpha", o.alpha, "the test's chance of accepting ELO1 when ELO0 holds");
    app.add_option("--beta", o.beta, "the test's chance of accepting ELO0 when ELO1 holds");
    app.add_option("--match", o.matchPath, "duvo-match (default: the one beside this program)");
    CLI11_PARSE(app, argc, argv);
    // Overrides --new-ms and --base-ms, even when they are given too.
    if (turnMs >= 0) {
        o.newMs = o.baseMs = turnMs;
    }
    if (o.matchPath.empty()) {
        o.matchPath = DefaultMatchPath();
    }
    try {
        return Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "duvo-strength: %s\n", e.what());
        return 1;
    }
}

// duvo-match: plays games between the computer players, or any Gomocup
// brains, under this game's rule or another, and prints every stone.
#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "BrainSource.h"
#include "MatchRunner.h"
#include "Signals.h"
#include "game/Ai3MoveSource.h"
#include "image/File.h"
#include "tools/common/Text.h"

namespace {

struct Options {
    std::optional<BoardCell> fixedOpening;
    // Of --openings: each played once with each colour.
    std::vector<std::vector<SgfMove>> openings;
    std::string sgfPath;
    std::string sgfDir;
    std::string blackArg = "ai2";
    std::string whiteArg = "ai1";
    int turnMs = 1000;
    // The turn time of each side (first: black of the first game).
    int playerTurnMs[2] = {1000, 1000};
    // A.I 3's node budget for each side (first: black of the first game);
    // 0: a time budget from the side's turn time.
    int64_t ai3Nodes[2] = {0, 0};
    // The threads of each side (INFO thread_num, or the built-in ai3's);
    // 0: none told, and the built-in ai3 on one.
    int threads[2] = {0, 0};
    int games = 1;
    GameRule rule = GameRule::Duvo;
    bool series = false;           // --games or --openings given: a header per game and a table
    std::optional<uint64_t> seed;  // of the random openings; none: a fresh one
};

struct Player {
    std::string arg;    // as given: a computer player's word (ai1) or a path
    std::string label;  // in the lines and the table: arg, numbered when both are alike
    std::string name;   // for the SGF record
    std::unique_ptr<CMoveSource> source;
    CBrainSource* brain = nullptr;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    int faults = 0;
};

// A computer player on the command line: its name in lower case without
// dots and blanks ("A.I 1" is ai1).
std::string CommandWord(const char* name) {
    std::string word;
    for (const char* c = name; *c; ++c) {
        if (*c != '.' && *c != ' ') {
            word += *c;
        }
    }
    return ToLower(word);
}

int BadArgument(const std::string& message) {
    std::cerr << "duvo-match: " << message << '\n';
    return 2;
}

// What the command line gives that becomes options only once it is parsed.
struct OptionWords {
    std::string opening;
    std::string seed;
    std::string openingsPath;
    std::string rule = RuleWord(GameRule::Duvo);
    int blackTurnMs = -1;
    int whiteTurnMs = -1;
    int64_t ai3Nodes = 0;
    int64_t blackAi3Nodes = -1;
    int64_t whiteAi3Nodes = -1;
    int threads = 0;
    int blackThreads = 0;
    int whiteThreads = 0;
};

// The openings of --openings, two games each; the exit status when the
// file is refused.
std::optional<int> ReadOpeningsFile(const std::string& path, Options& options) {
    std::string error;
    if (!ReadOpenings(path, options.openings, error)) {
        return BadArgument(error);
    }
    // Two games each, within the bound of --games.
    if (options.openings.size() > 500000) {
        return BadArgument(path + ": more than 500000 openings");
    }
    options.games = static_cast<int>(2 * options.openings.size());
    return std::nullopt;
}

// The options from the words; the exit status when one is wrong.
std::optional<int> ReadWords(const CLI::App& app, const OptionWords& words, Options& options) {
    options.series = app.count("--games") > 0 || app.count("--openings") > 0;
    const std::optional<GameRule> rule = RuleNamed(words.rule);
    if (!rule) {
        return BadArgument("--rule wants one of " + RuleWords() + ", not '" + words.rule + "'");
    }
    options.rule = *rule;
    if (app.count("--openings")) {
        if (const std::optional<int> status = ReadOpeningsFile(words.openingsPath, options)) {
            return status;
        }
    }
    if (app.count("--seed")) {
        uint64_t seed = 0;
        if (ParseNumber(words.seed, uint64_t{0}, UINT64_MAX, seed) != Number::Fits) {
            return BadArgument("--seed wants a number from 0 to " + std::to_string(UINT64_MAX) +
                               ", not '" + words.seed + "'");
        }
        options.seed = seed;
    }
    options.playerTurnMs[0] = words.blackTurnMs >= 0 ? words.blackTurnMs : options.turnMs;
    options.playerTurnMs[1] = words.whiteTurnMs >= 0 ? words.whiteTurnMs : options.turnMs;
    options.ai3Nodes[0] = words.blackAi3Nodes > 0 ? words.blackAi3Nodes : words.ai3Nodes;
    options.ai3Nodes[1] = words.whiteAi3Nodes > 0 ? words.whiteAi3Nodes : words.ai3Nodes;
    options.threads[0] = words.blackThreads > 0 ? words.blackThreads : words.threads;
    options.threads[1] = words.whiteThreads > 0 ? words.whiteThreads : words.threads;
    if (app.count("--opening")) {
        options.fixedOpening = ParseCell(words.opening);
        if (!options.fixedOpening) {
            return BadArgument("--opening wants C,R with two numbers from 0 to 18, not '" +
                               words.opening + "'");
        }
    }
    return std::nullopt;
}

// --black-NAME and --white-NAME: what --NAME gives both players, for one.
template <typename T>
void AddOnePlayerOptions(CLI::App& app, const std::string& name, T& black, T& white,
                         const CLI::Range& range, const std::string& what = "") {
    app.add_option("--black-" + name, black, "the same for " + what + "--black only")->check(range);
    app.add_option("--white-" + name, white, "the same for " + what + "--white only")->check(range);
}

// The options of the players and their time.
void AddPlayerOptions(CLI::App& app, OptionWords& words, Options& options) {
    std::string players;
    for (const ComputerPlayer& player : kComputerPlayers) {
        players += CommandWord(player.name) + ", ";
    }
    app.add_option("--black", options.blackArg,
                   "black player: " + players + "or the path of a brain")
        ->capture_default_str();
    app.add_option("--white", options.whiteArg,
                   "white player: " + players + "or the path of a brain")
        ->capture_default_str();
    const auto ms = CLI::Range(0, 3600000);
    app.add_option("--turn-ms", options.turnMs,
                   "time a brain (and ai3 without a node budget) has for one move, in ms")
        ->check(ms)
        ->capture_default_str();
    AddOnePlayerOptions(app, "turn-ms", words.blackTurnMs, words.whiteTurnMs, ms);
    const auto nodes = CLI::Range(int64_t{1}, int64_t{1} << 40);
    app.add_option("--ai3-nodes", words.ai3Nodes,
                   "ai3 searches this many nodes a move, whatever the time (the same game on "
                   "any machine)")
        ->check(nodes);
    AddOnePlayerOptions(app, "ai3-nodes", words.blackAi3Nodes, words.whiteAi3Nodes, nodes,
                        "an ai3 in ");
    const auto threads = CLI::Range(1, kAi3MaxThreads);
    app.add_option("--threads", words.threads,
                   "threads a player searches on: INFO thread_num to a brain, and the built-in "
                   "ai3's (one without it)")
        ->check(threads);
    AddOnePlayerOptions(app, "threads", words.blackThreads, words.whiteThreads, threads);
}

// The options, or the exit status when the run ends here.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{
        "Plays games between the computer players, or Gomocup brains, under this "
        "game's rule or another, and prints every stone."};
    OptionWords words;
    CLI::Option* opening = app.add_option("--opening", words.opening,
                                          "the opening black stone, C,R with both 0 to 18");
    CLI::Option* seed =
        app.add_option("--seed", words.seed,
                       "draw the random openings from this seed, as printed by an earlier run")
            ->excludes(opening);
    CLI::Option* openings =
        app.add_option("--openings", words.openingsPath,
                       "play each opening of this file (C,R of each stone, black first) once "
                       "with each colour")
            ->excludes(opening)
            ->excludes(seed);
    app.add_option("--sgf", options.sgfPath, "write the (last) game as an SGF record to this file");
    AddPlayerOptions(app, words, options);
    app.add_option("--games", options.games, "games to play, switching colours each game")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str()
        ->excludes(openings);
    app.add_option("--sgf-dir", options.sgfDir,
                   "write every game as an SGF record into this folder");
    app.add_option(
           "--rule", words.rule,
           "the rule: " + RuleWords() + " (this game's: exactly five, a double three refused)")
        ->capture_default_str();
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return BadArgument(e.what());
    }
    return ReadWords(app, words, options);
}

// A.I 3 plays in the process, through the game's own flow like the other
// built-in players, within a node budget or else the time of a turn.
// ai1 and ai2 play this game's rule only, and A.I 3 the rules it knows.
std::unique_ptr<CMoveSource> BuiltinSource(AiPlayerKind kind, GameRule rule, int turnMs,
                                           int64_t ai3Nodes, int threads) {
    if (kind != AiPlayerKind::Ai3) {
        return rule == GameRule::Duvo ? std::make_unique<CAiSource>(kind) : nullptr;
    }
    const std::optional<Ai3Rules> rules = Ai3RulesFor(rule);
    if (!rules) {
        return nullptr;
    }
    Ai3Limits limits;
    limits.nodes = ai3Nodes;
    limits.timeMs = ai3Nodes > 0 ? 0 : Ai3MoveTimeMs(turnMs);
    limits.threads = std::max(threads, 1);
    return std::make_unique<CAi3MoveSource>(limits, *rules, &StopFlag());
}

// The player, or none when it is a built-in player that cannot play the rule.
std::unique_ptr<Player> MakePlayer(const std::string& arg, GameRule rule, int turnMs,
                                   int64_t ai3Nodes, int threads) {
    auto player = std::make_unique<Player>();
    player->arg = arg;
    for (const ComputerPlayer& builtin : kComputerPlayers) {
        if (arg == CommandWord(builtin.name)) {
            player->name = builtin.name;
            player->source = BuiltinSource(builtin.kind, rule, turnMs, ai3Nodes, threads);
            return player->source ? std::move(player) : nullptr;
        }
    }
    const size_t slash = arg.find_last_of('/');
    player->name = slash == std::string::npos ? arg : arg.substr(slash + 1);
    auto brain = std::make_unique<CBrainSource>(arg, turnMs, rule, threads);
    player->brain = brain.get();
    player->source = std::move(brain);
    return player;
}

// Both players, with their brains started; the exit status when one cannot
// start.
std::optional<int> StartPlayers(const Options& options, std::unique_ptr<Player>& first,
                                std::unique_ptr<Player>& second) {
    first = MakePlayer(options.blackArg, options.rule, options.playerTurnMs[0], options.ai3Nodes[0],
                       options.threads[0]);
    second = MakePlayer(options.whiteArg, options.rule, options.playerTurnMs[1],
                        options.ai3Nodes[1], options.threads[1]);
    for (const std::string* arg : {&options.blackArg, &options.whiteArg}) {
        if (!(arg == &options.blackArg ? first : second)) {
            return BadArgument(*arg + " does not play --rule " +
                               std::string(RuleWord(options.rule)) + "; a brain may");
        }
    }
    first->label = first->arg;
    second->label = second->arg;
    if (first->arg == second->arg) {
        first->label += " #1";
        second->label += " #2";
    }
    for (Player* p : {first.get(), second.get()}) {
        std::string error;
        if (p->brain && !p->brain->StartGame(error)) {
            return BadArgument("cannot start brain " + p->arg + ": " + error);
        }
    }
    return std::nullopt;
}

// The generator is the match runner's own, so that a seed gives the same
// openings on every machine; the game's players never draw from it.
using OpeningRandom = std::mt19937_64;

BoardCell OpeningOf(const Options& options, OpeningRandom& random) {
    if (!options.openings.empty()) {
        return {};
    }
    if (options.fixedOpening) {
        return *options.fixedOpening;
    }
    BoardCell opening{};
    opening.nCol = static_cast<int>(random() % CGame::kOpeningSide) + CGame::kOpeningFirst;
    opening.nRow = static_cast<int>(random() % CGame::kOpeningSide) + CGame::kOpeningFirst;
    return opening;
}

uint64_t FreshSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

// Between its moves a player of this process gives way to a signal to end
// the run; a brain gives way while it is waited for.
class CInterruptible final : public CMoveSource {
public:
    explicit CInterruptible(CMoveSource& source) : m_source(source) {}
    PlayerAnswer NextMove(const CGame& game, int nColour) override {
        ThrowIfInterrupted();
        PlayerAnswer answer = m_source.NextMove(game, nColour);
        ThrowIfInterrupted();
        return answer;
    }

private:
    CMoveSource& m_source;
};

// Game nGame (from 0) of the run, its lines printed as it goes. A brain that
// cannot begin a later game loses it with a fault.
GameResult PlayOneGame(CGame& game, const Options& options, int nGame, BoardCell opening,
                       Player& black, Player& white) {
    // A line of --openings sets its stones up, and the side to move follows
    // from their count; a single opening stone is answered by black.
    const std::vector<SgfMove>* setup =
        options.openings.empty() ? nullptr : &options.openings[static_cast<size_t>(nGame / 2)];
    std::string error;
    auto cannotStart = [&](Player& p) {
        return nGame > 0 && p.brain && !p.brain->StartGame(error);
    };
    const int faulty = cannotStart(black)   ? CELL_BLACK
                       : cannotStart(white) ? CELL_WHITE
                                            : CELL_EMPTY;
    GameResult result;
    if (faulty != CELL_EMPTY) {
        game.NewGame();
        if (setup) {
            game.BeginComputerGame(*setup);
        } else {
            game.BeginComputerGame(opening.nCol, opening.nRow);
        }
        result = GameResult{OppositeColour(faulty), faulty, error, GameEnd::Fault};
    } else {
        CInterruptible blackSource(*black.source);
        CInterruptible whiteSource(*white.source);
        result = setup
                     ? game.PlayComputerGame(*setup, blackSource, whiteSource)
                     : game.PlayComputerGame(opening.nCol, opening.nRow, blackSource, whiteSource);
    }
    if (result.nFaultColour != CELL_EMPTY) {
        std::cout << "fault " << ColourWord(result.nFaultColour) << ' ' << result.faultReason
                  << '\n';
        // A forbidden stone is a move like any other to the protocol.
        CBrainSource* brain = (result.nFaultColour == CELL_BLACK ? black : white).brain;
        if (brain && result.end != GameEnd::Forbidden) {
            brain->EndAfterFault();
        }
    }
    std::cout << "result " << ResultWord(result) << '\n';
    return result;
}

void Tally(const GameResult& result, Player& black, Player& white) {
    if (result.nFaultColour != CELL_EMPTY) {
        (result.nFaultColour == CELL_BLACK ? black : white).faults++;
    }
    if (result.nWinner == CELL_BLACK) {
        ++black.wins;
        ++white.losses;
    } else if (result.nWinner == CELL_WHITE) {
        ++white.wins;
        ++black.losses;
    } else {
        ++black.draws;
        ++white.draws;
    }
}

void PrintTable(const std::vector<Player*>& players) {
    size_t width = 6;
    for (const Player* p : players) {
        width = std::max(width, p->label.size());
    }
    std::printf("%-*s %5s %6s %5s %6s\n", static_cast<int>(width), "player", "wins", "losses",
                "draws", "faults");
    for (const Player* p : players) {
        std::printf("%-*s %5d %6d %5d %6d\n", static_cast<int>(width), p->label.c_str(), p->wins,
                    p->losses, p->draws, p->faults);
    }
}

// The records of the run: --sgf for the last game, --sgf-dir for every game,
// as game-NNNN.sgf that never replaces a file already there. Each file is
// opened before its game: a regular file (or a symlink's target) is written
// beside its name and moved there when complete, so that a run that fails
// leaves what was there before; a device or a FIFO is written directly.
class CRecords {
public:
    explicit CRecords(const Options& options) : m_options(options) {}

    // The exit status when a record could not be written.
    std::optional<int> Open() {
        if (!m_options.sgfPath.empty() && !m_last.Open(m_options.sgfPath.c_str())) {
            return BadArgument("cannot write " + m_options.sgfPath + ": " + m_last.GetOpenError());
        }
        if (!m_options.sgfDir.empty() && !m_next.Open(GamePath(0).c_str())) {
            return BadArgument("cannot write into " + m_options.sgfDir + ": " +
                               m_next.GetOpenError());
        }
        return std::nullopt;
    }

    // False when the record of this game could not be written.
    bool Write(int nGame, const SgfRecord& record) {
        bool ok = true;
        if (!m_options.sgfPath.empty() && nGame == m_options.games - 1) {
            ok = Commit(m_last, WriteSgf(record), m_options.sgfPath) && ok;
        }
        if (!m_options.sgfDir.empty()) {
            ok = Commit(m_next, WriteSgf(record), GamePath(nGame)) && ok;
            if (nGame + 1 < m_options.games && !m_next.Open(GamePath(nGame + 1).c_str())) {
                std::cerr << "duvo-match: cannot write into " << m_options.sgfDir << ": "
                          << m_next.GetOpenError() << '\n';
                ok = false;
            }
        }
        return ok;
    }

private:
    std::string GamePath(int nGame) const {
        char name[32];
        std::snprintf(name, sizeof name, "/game-%04d.sgf", nGame + 1);
        return m_options.sgfDir + name;
    }

    static bool Commit(CSaveFile& file, const std::string& text, const std::string& path) {
        try {
            file.Write(text.data(), static_cast<unsigned>(text.size()));
        } catch (const CFileException&) {
            // Commit reports it.
        }
        if (!file.Commit()) {
            std::cerr << "duvo-match: writing " << path
                      << " failed: " << std::strerror(file.GetErrorNumber()) << '\n';
            return false;
        }
        return true;
    }

    const Options& m_options;
    CSaveFile m_last;
    CSaveFile m_next{CSaveFile::writeSpecial, CSaveFile::keepExisting};
};

int ReportClosedOutput() {
    std::cerr << "duvo-match: writing the standard output failed\n";
    return 1;
}

// Every game of the run, the colours switching each game; the exit status.
int PlaySeries(const Options& options, CRecords& records, Player& first, Player& second) {
    OpeningRandom random;
    if (!options.fixedOpening && options.openings.empty()) {
        const uint64_t seed = options.seed ? *options.seed : FreshSeed();
        std::cerr << "duvo-match: seed " << seed << '\n';
        random.seed(seed);
    }
    CMatchPrinter printer(std::cout, std::cerr);
    for (Player* p : {&first, &second}) {
        if (p->brain) {
            p->brain->KeepLinesIn(&printer);
        }
    }
    CGame game(&printer);
    game.SetRule(options.rule);
    int status = 0;
    for (int i = 0; i < options.games; ++i) {
        ThrowIfInterrupted();
        Player& black = i % 2 == 0 ? first : second;
        Player& white = i % 2 == 0 ? second : first;
        const BoardCell opening = OpeningOf(options, random);
        if (options.series) {
            std::cout << "game " << i + 1 << " black " << black.label << " white " << white.label
                      << '\n';
        }
        const GameResult result = PlayOneGame(game, options, i, opening, black, white);
        Tally(result, black, white);
        if (!records.Write(i, RecordOf(game, result, printer.Notes(), black.name, white.name))) {
            status = 1;
        }
        // A closed output ends the run: nobody reads what would follow.
        if (!std::cout.flush()) {
            return ReportClosedOutput();
        }
    }
    if (options.series) {
        PrintTable({&first, &second});
        if (std::fflush(stdout) != 0) {
            return ReportClosedOutput();
        }
    }
    return status;
}

int Run(int argc, char** argv) {
    Options options;
    if (const std::optional<int> status = ParseOptions(argc, argv, options)) {
        return *status;
    }
    CRecords records(options);
    if (const std::optional<int> status = records.Open()) {
        return *status;
    }
    std::unique_ptr<Player> first;
    std::unique_ptr<Player> second;
    if (const std::optional<int> status = StartPlayers(options, first, second)) {
        return *status;
    }

    return PlaySeries(options, records, *first, *second);
}

}  // namespace

int main(int argc, char** argv) {
    // A brain that exits must not take the match runner with it.
    signal(SIGPIPE, SIG_IGN);
    IgnoreFileSizeSignal();
    CatchEndSignals();

    int status = 0;
    try {
        status = Run(argc, argv);
    } catch (const CInterrupted&) {
        // Run's brains and temporary files are gone with its frames.
    }
    if (const int caught = CaughtSignal()) {
        std::cerr << "duvo-match: ended by " << SignalName(caught) << '\n';
        return 128 + caught;
    }
    return status;
}

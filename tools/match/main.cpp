// duvo-match: plays games between the two computer players, or any Gomocup
// brains, under this game's rules, and prints every stone.
#include <CLI/CLI.hpp>

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "BrainSource.h"
#include "MatchRunner.h"
#include "ai/AiPlayer.h"
#include "platform/Random.h"

namespace {

// The players that need no brain: the word that names one on the command
// line, and its name in the records.
struct BuiltinPlayer {
    const char* arg;
    const char* name;
    AiPlayerKind kind;
};
constexpr BuiltinPlayer kBuiltinPlayers[] = {
    {"ai1", "A.I 1", AiPlayerKind::Ai1},
    {"ai2", "A.I 2", AiPlayerKind::Ai2},
};

struct Options {
    std::optional<BoardCell> fixedOpening;
    std::string sgfPath;
    std::string sgfDir;
    std::string blackArg = "ai2";
    std::string whiteArg = "ai1";
    int turnMs = 1000;
    int games = 1;
    bool series = false;  // --games given: a header per game and a table
};

struct Player {
    std::string arg;   // as given: ai1, ai2 or a path
    std::string name;  // for the SGF record
    std::unique_ptr<CMoveSource> source;
    CBrainSource* brain = nullptr;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    int faults = 0;
};

int BadArgument(const std::string& message) {
    std::cerr << "duvo-match: " << message << '\n';
    return 2;
}

// The options, or the exit status when the run ends here.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{
        "Plays games between the two computer players, or Gomocup brains, under this "
        "game's rules, and prints every stone."};
    std::string openingText;
    app.add_option("--opening", openingText, "the opening black stone, C,R with both 0 to 18");
    app.add_option("--sgf", options.sgfPath, "write the (last) game as an SGF record to this file");
    app.add_option("--black", options.blackArg, "black player: ai1, ai2 or the path of a brain")
        ->capture_default_str();
    app.add_option("--white", options.whiteArg, "white player: ai1, ai2 or the path of a brain")
        ->capture_default_str();
    app.add_option("--turn-ms", options.turnMs, "time a brain has for one move, in ms")
        ->check(CLI::Range(0, 3600000))
        ->capture_default_str();
    app.add_option("--games", options.games, "games to play, switching colours each game")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--sgf-dir", options.sgfDir,
                   "write every game as an SGF record into this folder");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return BadArgument(e.what());
    }
    options.series = app.count("--games") > 0;
    if (app.count("--opening")) {
        options.fixedOpening = ParseCell(openingText);
        if (!options.fixedOpening) {
            return BadArgument("--opening wants C,R with two numbers from 0 to 18, not '" +
                               openingText + "'");
        }
    }
    return std::nullopt;
}

std::unique_ptr<Player> MakePlayer(const std::string& arg, int turnMs) {
    auto player = std::make_unique<Player>();
    player->arg = arg;
    for (const BuiltinPlayer& builtin : kBuiltinPlayers) {
        if (arg == builtin.arg) {
            player->name = builtin.name;
            player->source = std::make_unique<CAiSource>(builtin.kind);
            return player;
        }
    }
    const size_t slash = arg.find_last_of('/');
    player->name = slash == std::string::npos ? arg : arg.substr(slash + 1);
    auto brain = std::make_unique<CBrainSource>(arg, turnMs);
    player->brain = brain.get();
    player->source = std::move(brain);
    return player;
}

// Both players, with their brains started; the exit status when one cannot
// start.
std::optional<int> StartPlayers(const Options& options, std::unique_ptr<Player>& first,
                                std::unique_ptr<Player>& second) {
    first = MakePlayer(options.blackArg, options.turnMs);
    second = MakePlayer(options.whiteArg, options.turnMs);
    for (Player* p : {first.get(), second.get()}) {
        std::string error;
        if (p->brain && !p->brain->StartGame(error)) {
            return BadArgument("cannot start brain " + p->arg + ": " + error);
        }
    }
    return std::nullopt;
}

BoardCell OpeningOf(const Options& options) {
    if (options.fixedOpening) {
        return *options.fixedOpening;
    }
    BoardCell opening{};
    opening.nCol = RandomBelow(9) + 4;
    opening.nRow = RandomBelow(9) + 4;
    return opening;
}

// Game nGame (from 0) of the run, its lines printed as it goes. A brain that
// cannot begin a later game loses it with a fault.
GameResult PlayOneGame(CGame& game, int nGame, BoardCell opening, Player& black, Player& white) {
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
        std::cout << "opening " << opening.nCol << ',' << opening.nRow << '\n';
        result = GameResult{OppositeColour(faulty), faulty, error};
    } else {
        result = game.PlayComputerGame(opening.nCol, opening.nRow, *black.source, *white.source);
    }
    if (result.nFaultColour != CELL_EMPTY) {
        std::cout << "fault " << (result.nFaultColour == CELL_BLACK ? "black " : "white ")
                  << result.faultReason << '\n';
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
        width = std::max(width, p->arg.size());
    }
    std::printf("%-*s %5s %6s %5s %6s\n", static_cast<int>(width), "player", "wins", "losses",
                "draws", "faults");
    for (const Player* p : players) {
        std::printf("%-*s %5d %6d %5d %6d\n", static_cast<int>(width), p->arg.c_str(), p->wins,
                    p->losses, p->draws, p->faults);
    }
}

// The files that the records go to: --sgf for the last game, --sgf-dir for
// every game.
class CRecords {
public:
    explicit CRecords(const Options& options) : m_options(options) {}

    // The exit status when a file cannot be written.
    std::optional<int> Open() {
        if (!m_options.sgfPath.empty()) {
            m_sgf.open(m_options.sgfPath, std::ios::out | std::ios::trunc | std::ios::binary);
            if (!m_sgf) {
                return BadArgument("cannot write " + m_options.sgfPath + ": " +
                                   std::strerror(errno));
            }
        }
        if (!m_options.sgfDir.empty()) {
            const std::string probe = m_options.sgfDir + "/.duvo-match-probe";
            std::ofstream test(probe);
            if (!test) {
                return BadArgument("cannot write into " + m_options.sgfDir + ": " +
                                   std::strerror(errno));
            }
            test.close();
            std::remove(probe.c_str());
        }
        return std::nullopt;
    }

    void Write(int nGame, const SgfRecord& record) {
        if (m_sgf.is_open() && nGame == m_options.games - 1) {
            m_sgf << WriteSgf(record);
        }
        if (!m_options.sgfDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/game-%04d.sgf", nGame + 1);
            std::ofstream file(m_options.sgfDir + name,
                               std::ios::out | std::ios::trunc | std::ios::binary);
            file << WriteSgf(record);
            if (!file) {
                std::cerr << "duvo-match: writing " << m_options.sgfDir << name << " failed\n";
            }
        }
    }

    // False when the --sgf record could not be written.
    bool Close() {
        if (!m_sgf.is_open()) {
            return true;
        }
        m_sgf.close();
        if (!m_sgf) {
            std::cerr << "duvo-match: writing " << m_options.sgfPath << " failed\n";
            return false;
        }
        return true;
    }

private:
    const Options& m_options;
    std::ofstream m_sgf;
};

}  // namespace

int main(int argc, char** argv) {
    // A brain that exits must not take the match runner with it.
    signal(SIGPIPE, SIG_IGN);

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

    if (!options.fixedOpening) {
        SeedRandom();
    }
    CMatchPrinter printer(std::cout, std::cerr);
    CGame game(&printer);
    for (int i = 0; i < options.games; ++i) {
        Player& black = i % 2 == 0 ? *first : *second;
        Player& white = i % 2 == 0 ? *second : *first;
        const BoardCell opening = OpeningOf(options);
        if (options.series) {
            std::cout << "game " << i + 1 << " black " << black.arg << " white " << white.arg
                      << '\n';
        }
        const GameResult result = PlayOneGame(game, i, opening, black, white);
        Tally(result, black, white);
        records.Write(i, RecordOf(game, opening, result, black.name, white.name));
    }
    if (options.series) {
        std::cout.flush();
        PrintTable({first.get(), second.get()});
    }
    if (!records.Close()) {
        return 1;
    }
    std::cout.flush();
    return 0;
}

// duvo-match: plays games between the two computer players, or any Gomocup
// brains, under this game's rules, and prints every stone.
#include <CLI/CLI.hpp>

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "BrainSource.h"
#include "MatchRunner.h"
#include "platform/Random.h"

namespace {

int BadArgument(const std::string& message) {
    std::cerr << "duvo-match: " << message << '\n';
    return 2;
}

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

std::unique_ptr<Player> MakePlayer(const std::string& arg, int turnMs) {
    auto player = std::make_unique<Player>();
    player->arg = arg;
    if (arg == "ai1") {
        player->name = "A.I 1";
        player->source = std::make_unique<CAi1Source>();
    } else if (arg == "ai2") {
        player->name = "A.I 2";
        player->source = std::make_unique<CAi2Source>();
    } else {
        const size_t slash = arg.find_last_of('/');
        player->name = slash == std::string::npos ? arg : arg.substr(slash + 1);
        auto brain = std::make_unique<CBrainSource>(arg, turnMs);
        player->brain = brain.get();
        player->source = std::move(brain);
    }
    return player;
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

}  // namespace

int main(int argc, char** argv) {
    // A brain that exits must not take the match runner with it.
    signal(SIGPIPE, SIG_IGN);

    CLI::App app{
        "Plays games between the two computer players, or Gomocup brains, under this "
        "game's rules, and prints every stone."};
    std::string openingText;
    std::string sgfPath;
    std::string sgfDir;
    std::string blackArg = "ai2";
    std::string whiteArg = "ai1";
    int turnMs = 1000;
    int games = 1;
    app.add_option("--opening", openingText, "the opening black stone, C,R with both 0 to 18");
    app.add_option("--sgf", sgfPath, "write the (last) game as an SGF record to this file");
    app.add_option("--black", blackArg, "black player: ai1, ai2 or the path of a brain")
        ->capture_default_str();
    app.add_option("--white", whiteArg, "white player: ai1, ai2 or the path of a brain")
        ->capture_default_str();
    app.add_option("--turn-ms", turnMs, "time a brain has for one move, in ms")
        ->check(CLI::Range(0, 3600000))
        ->capture_default_str();
    app.add_option("--games", games, "games to play, switching colours each game")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--sgf-dir", sgfDir, "write every game as an SGF record into this folder");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return BadArgument(e.what());
    }
    const bool series = app.count("--games") > 0;

    std::optional<BoardCell> fixedOpening;
    if (app.count("--opening")) {
        fixedOpening = ParseCell(openingText);
        if (!fixedOpening) {
            return BadArgument("--opening wants C,R with two numbers from 0 to 18, not '" +
                               openingText + "'");
        }
    }

    std::ofstream sgf;
    if (!sgfPath.empty()) {
        sgf.open(sgfPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!sgf) {
            return BadArgument("cannot write " + sgfPath + ": " + std::strerror(errno));
        }
    }
    if (!sgfDir.empty()) {
        const std::string probe = sgfDir + "/.duvo-match-probe";
        std::ofstream test(probe);
        if (!test) {
            return BadArgument("cannot write into " + sgfDir + ": " + std::strerror(errno));
        }
        test.close();
        std::remove(probe.c_str());
    }

    std::unique_ptr<Player> first = MakePlayer(blackArg, turnMs);
    std::unique_ptr<Player> second = MakePlayer(whiteArg, turnMs);
    for (Player* p : {first.get(), second.get()}) {
        std::string error;
        if (p->brain && !p->brain->StartGame(error)) {
            return BadArgument("cannot start brain " + p->arg + ": " + error);
        }
    }

    if (!fixedOpening) {
        SeedRandom();
    }
    CMatchPrinter printer(std::cout, std::cerr);
    CGame game(&printer);
    for (int i = 0; i < games; ++i) {
        Player& black = i % 2 == 0 ? *first : *second;
        Player& white = i % 2 == 0 ? *second : *first;
        BoardCell opening{};
        if (fixedOpening) {
            opening = *fixedOpening;
        } else {
            opening.nCol = RandomBelow(9) + 4;
            opening.nRow = RandomBelow(9) + 4;
        }
        if (series) {
            std::cout << "game " << i + 1 << " black " << black.arg << " white " << white.arg
                      << '\n';
        }

        GameResult result;
        std::string error;
        // A brain that cannot begin a later game loses it with a fault.
        auto cannotStart = [&](Player& p) {
            return i > 0 && p.brain && !p.brain->StartGame(error);
        };
        const int faulty = cannotStart(black)   ? CELL_BLACK
                           : cannotStart(white) ? CELL_WHITE
                                                : CELL_EMPTY;
        if (faulty != CELL_EMPTY) {
            game.NewGame();
            std::cout << "opening " << opening.nCol << ',' << opening.nRow << '\n';
            result = GameResult{OppositeColour(faulty), faulty, error};
        } else {
            result =
                game.PlayComputerGame(opening.nCol, opening.nRow, *black.source, *white.source);
        }
        if (result.nFaultColour != CELL_EMPTY) {
            std::cout << "fault " << (result.nFaultColour == CELL_BLACK ? "black " : "white ")
                      << result.faultReason << '\n';
            (result.nFaultColour == CELL_BLACK ? black : white).faults++;
        }
        std::cout << "result " << ResultWord(result) << '\n';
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

        const SgfRecord record = RecordOf(game, opening, result, black.name, white.name);
        if (sgf.is_open() && i == games - 1) {
            sgf << WriteSgf(record);
        }
        if (!sgfDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "/game-%04d.sgf", i + 1);
            std::ofstream file(sgfDir + name, std::ios::out | std::ios::trunc | std::ios::binary);
            file << WriteSgf(record);
            if (!file) {
                std::cerr << "duvo-match: writing " << sgfDir << name << " failed\n";
            }
        }
    }
    if (series) {
        std::cout.flush();
        PrintTable({first.get(), second.get()});
    }
    if (sgf.is_open()) {
        sgf.close();
        if (!sgf) {
            std::cerr << "duvo-match: writing " << sgfPath << " failed\n";
            return 1;
        }
    }
    std::cout.flush();
    return 0;
}

// duvo-match: plays an A.I War in the terminal, black "A.I 2" against white
// "A.I 1", and prints every stone.
#include <CLI/CLI.hpp>

#include <cstring>
#include <fstream>
#include <iostream>

#include "MatchRunner.h"
#include "game/Random.h"

namespace {

int BadArgument(const std::string& message) {
    std::cerr << "duvo-match: " << message << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays one A.I War between the two computer players and prints its stones."};
    std::string openingText;
    std::string sgfPath;
    app.add_option("--opening", openingText, "the opening black stone, C,R with both 0 to 18");
    app.add_option("--sgf", sgfPath, "also write the game as an SGF record to this file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return BadArgument(e.what());
    }

    BoardCell opening{};
    if (!openingText.empty() || app.count("--opening")) {
        const auto cell = ParseCell(openingText);
        if (!cell) {
            return BadArgument("--opening wants C,R with two numbers from 0 to 18, not '" +
                               openingText + "'");
        }
        opening = *cell;
    } else {
        SeedRandom();
        opening.nCol = RandomBelow(9) + 4;
        opening.nRow = RandomBelow(9) + 4;
    }

    std::ofstream sgf;
    if (!sgfPath.empty()) {
        sgf.open(sgfPath, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!sgf) {
            return BadArgument("cannot write " + sgfPath + ": " + std::strerror(errno));
        }
    }

    CMatchPrinter printer(std::cout, std::cerr);
    CGame game(&printer);
    const GameResult result = game.OnAiWar(opening.nCol, opening.nRow);
    std::cout << "result " << ResultWord(result) << '\n';

    if (sgf.is_open()) {
        sgf << WriteSgf(RecordOf(game, opening, result, "A.I 2", "A.I 1"));
        sgf.close();
        if (!sgf) {
            std::cerr << "duvo-match: writing " << sgfPath << " failed\n";
            return 1;
        }
    }
    std::cout.flush();
    return 0;
}

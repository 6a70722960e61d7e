#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/Sgf.h"
#include "support/Process.h"

namespace {

const std::string kMatch = std::string(DUVO_BIN_DIR) + "/duvo-match";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stones a game's output leaves on the board, in the order of the
// history: every placed stone, less each refused stone and the one before it.
struct PlayedGame {
    std::string opening;
    std::vector<std::string> history;
    std::string result;
    int refusals = 0;
};

PlayedGame Replay(const std::vector<std::string>& lines) {
    PlayedGame game;
    for (const std::string& line : lines) {
        if (line.rfind("opening ", 0) == 0) {
            game.opening = line.substr(8);
        } else if (line == "refused") {
            ++game.refusals;
            game.history.pop_back();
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

TEST(MatchRunner, SameOpeningPlaysTheSameGame) {
    const ProcessResult first = RunProcess(kMatch, {"--opening", "8,8"});
    const ProcessResult second = RunProcess(kMatch, {"--opening", "8,8"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);

    const std::vector<std::string> lines = Lines(first.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "opening 8,8");
    EXPECT_EQ(lines[1].rfind("black ", 0), 0u);
    const std::string last = lines.back();
    EXPECT_TRUE(last == "result black" || last == "result white" || last == "result draw") << last;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_TRUE(line == "refused" || line.rfind("black ", 0) == 0 ||
                    line.rfind("white ", 0) == 0)
            << line;
    }
}

TEST(MatchRunner, SgfRecordHoldsTheFinalGame) {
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
    const std::string expected = game.result == "black"   ? "B+"
                                 : game.result == "white" ? "W+"
                                                          : "0";
    EXPECT_EQ(record.result, expected);
}

TEST(MatchRunner, BadArgumentsExitTwoBeforePlay) {
    const std::vector<std::vector<std::string>> cases = {
        {"--opening", "19,0"},  {"--opening", "-1,3"}, {"--opening", "8"},
        {"--opening", "8,8,8"}, {"--opening", " 8,8"}, {"--opening", "a,b"},
        {"--opening", ""},      {"--colour", "red"},   {"--sgf", "/nonexistent-dir/x.sgf"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const ProcessResult run = RunProcess(kMatch, args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(MatchRunner, RandomOpeningLiesInTheCentreSquare) {
    const ProcessResult run = RunProcess(kMatch, {});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int c = -1, r = -1;
    ASSERT_EQ(std::sscanf(Lines(run.out).front().c_str(), "opening %d,%d", &c, &r), 2);
    EXPECT_TRUE(c >= 4 && c <= 12 && r >= 4 && r <= 12) << c << "," << r;
}

}  // namespace

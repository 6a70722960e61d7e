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

const std::string kBrain1 = std::string(DUVO_BIN_DIR) + "/pbrain-duvo1";
const std::string kBrain2 = std::string(DUVO_BIN_DIR) + "/pbrain-duvo2";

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
    char name[512];
    ASSERT_EQ(std::sscanf(lines[lines.size() - 2].c_str(), "%511s %d %d %d %d", name, &wins1,
                          &losses1, &draws1, &faults1),
              5);
    EXPECT_EQ(name, kBrain2);
    ASSERT_EQ(std::sscanf(lines.back().c_str(), "%511s %d %d %d %d", name, &wins2, &losses2,
                          &draws2, &faults2),
              5);
    EXPECT_STREQ(name, "ai1");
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
        EXPECT_EQ(record.blackName, i % 2 ? "pbrain-duvo2" : "A.I 1");
        std::remove((dir + std::string(file)).c_str());
    }
    rmdir(dir);
}

TEST(MatchRunner, AFaultyBrainLosesTheGame) {
    const std::string faulty = std::string(DUVO_TEST_DATA) + "/brains/pbrain-faulty";
    struct Case {
        const char* fault;
        const char* reason;
    } cases[] = {
        {"garbage", "fault black garbage 'hello'"},
        {"occupied", "fault black occupied cell 8,8"},
        {"offboard", "fault black off-board move 19,3"},
        {"exit", "fault black exited"},
        {"slow", "fault black timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        setenv("DUVO_FAULT", c.fault, 1);
        const ProcessResult run = RunProcess(
            kMatch, {"--opening", "8,8", "--black", faulty, "--white", "ai1", "--turn-ms", "0"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out),
                  (std::vector<std::string>{"opening 8,8", c.reason, "result white"}));
    }
    unsetenv("DUVO_FAULT");
}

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

}  // namespace

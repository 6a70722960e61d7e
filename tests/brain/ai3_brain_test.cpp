#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ai/Ai3Position.h"
#include "rules/Board.h"
#include "tools/brain/BrainProtocol.h"

namespace {

// The brain's own stones are black. Own stones on row 9 at 2..5 and 7, with
// the opponent's stone at 1: (6, 9) makes six, a win only in free-style.
// The opponent's four on the diagonal (13, 13)..(16, 16), closed by an own
// stone at (17, 17), is blocked only at (12, 12), where an own stone makes
// two open threes: a double three.
const char* const kSixRow = "2,9,1\n3,9,1\n4,9,1\n5,9,1\n7,9,1\n1,9,2\n";
const char* const kBlockIsDoubleThree =
    "10,12,1\n11,12,1\n12,10,1\n12,11,1\n17,17,1\n13,13,2\n14,14,2\n15,15,2\n16,16,2\n";
const std::string kSix = "6,9";
const std::string kBlock = "12,12";

constexpr int64_t kNodes = 20000;

bool IsReport(const std::string& line) {
    return line.rfind("MESSAGE depth ", 0) == 0;
}

// The brain's lines, every one of them.
std::vector<std::string> FeedAll(CBrainProtocol& protocol, const std::string& input) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1) {
        protocol.HandleLine(std::string_view(input).substr(start, end - start), out);
    }
    return out;
}

// The brain's lines but the search's report before each answer.
std::vector<std::string> Feed(CBrainProtocol& protocol, const std::string& input) {
    std::vector<std::string> out = FeedAll(protocol, input);
    out.erase(std::remove_if(out.begin(), out.end(), IsReport), out.end());
    return out;
}

std::unique_ptr<CBrainProtocol> Ai3Brain() {
    return std::make_unique<CBrainProtocol>(std::make_unique<CAi3BrainPlayer>(kNodes));
}

const CAi3BrainPlayer& PlayerOf(const CBrainProtocol& protocol) {
    return dynamic_cast<const CAi3BrainPlayer&>(protocol.Player());
}

TEST(Ai3BrainTest, TheFixtureIsWhatItSays) {
    std::vector<Ai3Stone> stones = {
        {12, 10, CELL_BLACK}, {12, 11, CELL_BLACK}, {10, 12, CELL_BLACK}, {11, 12, CELL_BLACK}};
    Ai3Position position = Ai3Position::FromStones(stones);
    EXPECT_TRUE(position.IsRefused(CellIndex(12, 12), CELL_BLACK));
}

// The brain is white here: black's four stones about (9,9), where a black
// stone makes two open threes, and white's three on the diagonal, closed by
// black's (4,4). White's (8,8) makes a four whose only block is (9,9).
const char* const kWhiteFourOnForbiddenBlock =
    "9,7,2\n9,8,2\n7,9,2\n8,9,2\n4,4,2\n17,1,2\n5,5,1\n6,6,1\n7,7,1\n3,15,1\n15,3,1\n";

struct RuleCase {
    const char* name;
    std::string info;
    std::string board;  // BOARD lines
    std::string move;   // the answer, or "not X Y" for any answer but X and Y
    const char* error;  // the ERROR line before the answer, or none
};

TEST(Ai3BrainTest, RuleSets) {
    const std::string six = std::string(kSixRow) + kBlockIsDoubleThree;
    const std::string noSix = kBlockIsDoubleThree;
    const std::string notBlock = "not " + kBlock;
    const std::string neither = "not " + kBlock + " " + kSix;
    const char* const caro = "ERROR rule 8 (caro) is not played";
    const RuleCase cases[] = {
        {"neither: this game", "", six, notBlock, nullptr},
        {"rule 0: five or more", "INFO rule 0\n", six, kSix, nullptr},
        {"rule 2: five or more", "INFO rule 2\n", six, kSix, nullptr},
        {"rule 0, no refusal", "INFO rule 0\n", noSix, kBlock, nullptr},
        {"rule 0 and doublethree 1", "INFO rule 0\nINFO doublethree 1\n", noSix, notBlock, nullptr},
        {"rule 0 and doublethree 1, the six", "INFO rule 0\nINFO doublethree 1\n", six, kSix,
         nullptr},
        {"rule 1: exactly five, no refusal", "INFO rule 1\n", six, kBlock, nullptr},
        {"rule 3: exactly five, no refusal", "INFO rule 3\n", six, kBlock, nullptr},
        {"rule 1 then doublethree 1", "INFO rule 1\nINFO doublethree 1\n", six, notBlock, nullptr},
        {"doublethree 1 then rule 1", "INFO doublethree 1\nINFO rule 1\n", six, notBlock, nullptr},
        {"doublethree 1 then rule 3", "INFO doublethree 1\nINFO rule 3\n", six, notBlock, nullptr},
        {"rule 4: the six and the block are forbidden", "INFO rule 4\n", six, neither, nullptr},
        {"rule 4 reads no doublethree", "INFO doublethree 0\nINFO rule 4\n", six, neither, nullptr},
        {"rule 6: renju, whatever else is set", "INFO rule 6\n", six, neither, nullptr},
        {"rule 5: renju", "INFO rule 5\n", six, neither, nullptr},
        {"rule 4: white's four on a forbidden block", "INFO rule 4\n", kWhiteFourOnForbiddenBlock,
         "8,8", nullptr},
        {"rule 8: caro is refused, this game's rule kept", "INFO rule 8\n", six, notBlock, caro},
        {"rule 8 after rule 0: free-style kept", "INFO rule 0\nINFO rule 8\n", six, kSix, caro},
        {"rule 8 with doublethree 0", "INFO rule 8\nINFO doublethree 0\n", six, kBlock, caro},
        {"rule 12: caro with the renju bit", "INFO rule 1\nINFO rule 12\n", six, kBlock,
         "ERROR rule 12 (caro) is not played"},
        {"a bad value and caro on one line", "INFO rule x\nINFO rule 8\n", six, notBlock,
         "ERROR bad INFO value for rule; rule 8 (caro) is not played"},
        {"doublethree 0 alone", "INFO doublethree 0\n", six, kBlock, nullptr},
        {"doublethree 1 alone", "INFO doublethree 1\n", six, notBlock, nullptr},
        {"the last rule counts", "INFO rule 0\nINFO rule 1\n", six, kBlock, nullptr},
        {"the last doublethree counts", "INFO doublethree 1\nINFO doublethree 0\n", six, kBlock,
         nullptr},
        {"renju told, then standard", "INFO rule 4\nINFO rule 1\n", six, kBlock, nullptr},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto brain = Ai3Brain();
        const std::vector<std::string> out =
            Feed(*brain, "START 19\n" + c.info + "BOARD\n" + c.board + "DONE\n");
        ASSERT_EQ(out.size(), c.error ? 3u : 2u);
        EXPECT_EQ(out.front(), "OK");
        if (c.error) {
            EXPECT_EQ(out[1], c.error);
        }
        const std::string& answer = out.back();
        if (c.move.rfind("not ", 0) == 0) {
            std::istringstream never(c.move.substr(4));
            for (std::string cell; never >> cell;) {
                EXPECT_NE(answer, cell);
            }
            int nCol = -1;
            int nRow = -1;
            ASSERT_EQ(std::sscanf(answer.c_str(), "%d,%d", &nCol, &nRow), 2) << answer;
            EXPECT_TRUE(IsOnBoard(nCol, nRow)) << answer;
        } else {
            EXPECT_EQ(answer, c.move);
        }
    }
}

// A search's time within what the manager allows: the limits handed to the
// search, so that no wall clock is read.
struct TimeCase {
    const char* name;
    std::string info;
    int nAtLeastMs;
    int nBelowMs;  // the search ends before this, its overrun on top
};

TEST(Ai3BrainTest, TimeLimits) {
    const TimeCase cases[] = {
        {"nothing told: a second", "", 500, 1000},
        {"timeout_turn", "INFO timeout_turn 200\n", 100, 200},
        {"timeout_turn 0: fast", "INFO timeout_turn 0\n", 1, 51},
        {"no limit in time_left", "INFO timeout_turn 300\nINFO time_left 2147483647\n", 150, 300},
        {"a share of time_left", "INFO timeout_turn 30000\nINFO time_left 10000\n", 100, 1001},
        {"a share of timeout_match before time_left",
         "INFO timeout_turn 30000\nINFO timeout_match 60000\n", 1000, 6001},
        {"time_left after timeout_match",
         "INFO timeout_match 60000\nINFO timeout_turn 30000\nINFO time_left 2000\n", 10, 201},
        {"time_left below the turn", "INFO timeout_turn 5000\nINFO time_left 300\n", 1, 31},
        {"no time left", "INFO time_left 0\n", 1, 11},
        {"time overspent", "INFO timeout_turn 1000\nINFO time_left -500\n", 1, 11},
        {"timeout_match 0: no limit", "INFO timeout_match 0\nINFO timeout_turn 400\n", 200, 400},
        {"a bad value is not taken", "INFO timeout_turn 200\nINFO timeout_turn x\n", 100, 200},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto brain = Ai3Brain();
        Feed(*brain, "START 19\n" + c.info);
        const Ai3Limits limits = PlayerOf(*brain).Limits();
        EXPECT_GE(limits.timeMs, c.nAtLeastMs);
        EXPECT_LT(limits.timeMs, c.nBelowMs);
    }
}

// The table never takes more than half of max_memory, and a brain with a
// small table still answers.
struct MemoryCase {
    const char* name;
    std::string info;
    size_t nAtLeast;
    size_t nAtMost;
    bool bPlay;
};

TEST(Ai3BrainTest, MaxMemory) {
    constexpr size_t kMB = size_t{1} << 20;
    const MemoryCase cases[] = {
        {"nothing told: 64 MB", "", 64 * kMB, 64 * kMB, true},
        {"max_memory 0: no limit", "INFO max_memory 0\n", 64 * kMB, 64 * kMB, false},
        {"max_memory 70 MB", "INFO max_memory 73400320\n", 16 * kMB, 35 * kMB, true},
        {"max_memory 1 MB", "INFO max_memory 1048576\n", 1, kMB / 2, true},
        {"max_memory 100 bytes", "INFO max_memory 100\n", 1, 50, true},
        {"max_memory 16 GB: at most 1 GB", "INFO max_memory 17179869184\n", 64 * kMB, 1024 * kMB,
         false},
        {"told after a move", "INFO max_memory 4194304\n", 1, 2 * kMB, true},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto brain = Ai3Brain();
        Feed(*brain, "START 19\nTURN 9,9\n" + c.info);
        const Ai3Limits limits = PlayerOf(*brain).Limits();
        EXPECT_GE(limits.hashBytes, c.nAtLeast);
        EXPECT_LE(limits.hashBytes, c.nAtMost);
        if (c.bPlay) {
            const std::vector<std::string> out = Feed(*brain, "TURN 10,10\n");
            ASSERT_EQ(out.size(), 1u);
            int nCol = -1;
            int nRow = -1;
            EXPECT_EQ(std::sscanf(out[0].c_str(), "%d,%d", &nCol, &nRow), 2) << out[0];
        }
    }
}

// INFO thread_num sets the threads of the next searches; a count out of 1 to
// kAi3MaxThreads is refused with an ERROR before the next answer and the one
// before it kept. A brain on several threads answers a legal move.
TEST(Ai3BrainTest, ThreadNum) {
    struct Case {
        const char* info;
        int nThreads;
        bool bError;
    };
    const Case cases[] = {
        {"", 1, false},
        {"INFO thread_num 4\n", 4, false},
        {"INFO thread_num 1\n", 1, false},
        {"INFO thread_num 64\n", 64, false},
        {"INFO thread_num 3\nINFO thread_num 0\n", 3, true},
        {"INFO thread_num 2\nINFO thread_num 65\n", 2, true},
        {"INFO thread_num -1\n", 1, true},
        {"INFO thread_num four\n", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        auto brain = Ai3Brain();
        Feed(*brain, std::string("START 19\n") + c.info);
        EXPECT_EQ(PlayerOf(*brain).Limits().threads, c.nThreads);
        const std::vector<std::string> out = Feed(*brain, "TURN 9,9\n");
        ASSERT_EQ(out.size(), c.bError ? 2u : 1u);
        if (c.bError) {
            EXPECT_EQ(out[0], "ERROR bad INFO value for thread_num");
        }
        int nCol = -1;
        int nRow = -1;
        ASSERT_EQ(std::sscanf(out.back().c_str(), "%d,%d", &nCol, &nRow), 2) << out.back();
        EXPECT_FALSE(nCol == 9 && nRow == 9);
        EXPECT_TRUE(nCol >= 0 && nCol < 19 && nRow >= 0 && nRow < 19);
    }
}

// The table is made when max_memory is told, remade at once when it
// changes, and made at the first move only when nothing was told; a START
// makes none and keeps the one there.
TEST(Ai3BrainTest, TheTableIsMadeWhenMaxMemoryIsTold) {
    constexpr size_t kMB = size_t{1} << 20;
    struct Step {
        const char* input;
        size_t nTableBytes;  // 0: none made
    };
    const Step steps[] = {
        {"START 19\n", 0},
        {"TURN 9,9\n", 64 * kMB},
        {"INFO max_memory 4194304\n", 2 * kMB},
        {"TURN 10,10\n", 2 * kMB},
        {"RESTART\n", 2 * kMB},
        {"INFO max_memory 0\n", 64 * kMB},
        {"INFO max_memory 1048576\n", kMB / 2},
        {"START 19\nINFO timeout_turn 100\n", kMB / 2},
    };
    auto brain = Ai3Brain();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.input);
        Feed(*brain, step.input);
        EXPECT_EQ(PlayerOf(*brain).TableBytes(), step.nTableBytes);
    }
    auto told = Ai3Brain();
    Feed(*told, "START 19\nINFO max_memory 33554432\n");
    EXPECT_EQ(PlayerOf(*told).TableBytes(), 16 * kMB);
}

// Before each answer one line reports the search: its depth, its score (a
// win as the stones to the five), its nodes and their speed, and its line,
// which starts with the answer. A four that wins at once shows its five.
TEST(Ai3BrainTest, EachAnswerComesAfterAReportOfTheSearch) {
    const std::regex report(
        "MESSAGE depth [0-9]+ eval (-?[0-9]+|[+-]win[0-9]*) nodes [0-9]+ speed [0-9]+ "
        "pv( [0-9]+,[0-9]+)+");
    struct Case {
        const char* board;
        const char* eval;  // "" for any
    };
    const Case cases[] = {
        {"9,9,2\n10,10,1\n8,10,2\n", ""},
        {"5,5,1\n6,5,1\n7,5,1\n9,9,2\n10,10,2\n", "+win2"},
        {"5,5,1\n6,5,1\n7,5,1\n8,5,1\n9,9,2\n10,10,2\n", "+win1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        auto brain = Ai3Brain();
        const std::vector<std::string> out =
            FeedAll(*brain, std::string("START 19\nBOARD\n") + c.board + "DONE\n");
        ASSERT_EQ(out.size(), 3u);  // OK, the report, the answer
        EXPECT_TRUE(std::regex_match(out[1], report)) << out[1];
        const std::string pv = out[1].substr(out[1].find(" pv ") + 4);
        EXPECT_EQ(pv.substr(0, pv.find(' ')), out[2]) << out[1];
        if (*c.eval != '\0') {
            EXPECT_NE(out[1].find(std::string(" eval ") + c.eval + " "), std::string::npos)
                << out[1];
        }
    }
}

TEST(Ai3BrainTest, AboutNamesAi3) {
    auto brain = Ai3Brain();
    const std::vector<std::string> out = Feed(*brain, "ABOUT\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("name=\"Duvo A.I 3\", ", 0), 0u) << out[0];
}

}  // namespace

TEST(Ai3BrainTest, APositionSentAgainGetsAnotherAnswerUntilATakeBackOrANewGame) {
    // A position comes again under duvo-match when the opponent's answer was
    // refused; the same answer would let the opponent repeat and draw.
    auto brain = Ai3Brain();
    const std::string board = "BOARD\n9,9,2\n10,10,1\n8,10,2\nDONE\n";
    Feed(*brain, "START 19\n");
    const std::string first = Feed(*brain, board).back();
    const std::string second = Feed(*brain, board).back();
    EXPECT_NE(second, first);
    EXPECT_EQ(Feed(*brain, "TAKEBACK 10,10\nBOARD\n9,9,2\n10,10,1\n8,10,2\nDONE\n").back(), first);
    Feed(*brain, board);
    EXPECT_EQ(Feed(*brain, "RESTART\n" + board).back(), first);
}

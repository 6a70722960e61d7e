/*
 * Feeds scripted protocol sessions to the brain executables pbrain-duvo1 and pbrain-duvo2 and
 * compares their output line by line with the expected answers. A session's MOVE entry holds a
 * position instead of a fixed move: the test rebuilds that position on the global board in its own
 * process and asks ChooseAiMove for the answer. What is tested is therefore the brain's parsing
 * and its record of stones, colour and current cell, not the quality of play. Output lines have to
 * be handled in order, because later positions refer back to moves the brain gave earlier in the
 * same session.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ai/AiPlayer.h"
#include "platform/DuvoVersion.h"
#include "rules/Board.h"
#include "support/Process.h"

namespace {

// Expected answer lines: a literal line; "ERROR" or "UNKNOWN" for any line of
// that kind with a reason; "ABOUT" for the player's ABOUT line; or
// "MOVE <position>", the move the player itself chooses on that position. The
// position lists stones "X,Y,F" (F 1 own, 2 or 3 opponent), "$k" for the
// brain's k-th move answer of the session (its own stone), "@X,Y" for the
// player's cell (default 9,9) and optionally "w" or "b" for the brain's own
// colour (default black, white when it has fewer stones than the opponent).
struct Session {
    // Shown in the trace of a failure, so it should tell the sessions apart.
    const char* name;
    // Sent byte for byte, so line ends are part of the case: some sessions use CR LF or CR alone,
    // and some end without a terminator.
    std::string input;
    // One entry for each output line, not for each command. Commands that answer nothing, such as
    // an accepted INFO, STOP or END, have no entry here.
    std::vector<std::string> expected;
};

// The match is exact, so a change to the brain's ABOUT text has to be made here too; only the
// player number and kDuvoVersion vary.
std::string AboutLine(int nPlayer) {
    return "name=\"Duvo A.I " + std::to_string(nPlayer) + "\", version=\"" +
           std::string(kDuvoVersion) + "\", author=\"Duvo team\", country=\"KR\"";
}

// Computes the answer in three steps: read the tokens, settle the brain's colour, then set up the
// global board and call ChooseAiMove. The moves argument holds the brain's answers so far in this
// session, which "$k" tokens look up. An empty position is valid and means an empty board with
// black to move at 9,9.
std::string ExpectedMove(int nPlayer, const std::string& position,
                         const std::vector<std::string>& moves) {
    // nField is relative to the brain, 1 for its own stone and any other value for the opponent's;
    // it becomes a board colour only once nColour is known.
    struct Stone {
        int nCol, nRow, nField;
    };
    std::vector<Stone> stones;
    int nCellCol = 9;
    int nCellRow = 9;
    // 0 means that no "w" or "b" token was read; the colour is then worked out from the stones
    // after the loop.
    int nColour = 0;
    std::istringstream in(position);
    std::string token;
    while (in >> token) {
        Stone stone{};
        if (token == "w" || token == "b") {
            nColour = token == "w" ? CELL_WHITE : CELL_BLACK;
        } else if (token[0] == '@') {
            // Sets only the cell handed to the player and places no stone, so the same coordinates
            // must also be listed as a stone if one stands there.
            EXPECT_EQ(std::sscanf(token.c_str() + 1, "%d,%d", &nCellCol, &nCellRow), 2);
        } else if (token[0] == '$') {
            const std::size_t k = std::stoul(token.substr(1));
            // Answers count from 1, so "$0" is as wrong as a number beyond the answers given so
            // far. The "?" returned matches no move, so the caller's comparison fails as well.
            if (k == 0 || k > moves.size()) {
                ADD_FAILURE() << "no move answer " << token;
                return "?";
            }
            EXPECT_EQ(std::sscanf(moves[k - 1].c_str(), "%d,%d", &stone.nCol, &stone.nRow), 2);
            stone.nField = 1;
            stones.push_back(stone);
        } else {
            EXPECT_EQ(
                std::sscanf(token.c_str(), "%d,%d,%d", &stone.nCol, &stone.nRow, &stone.nField), 3);
            stones.push_back(stone);
        }
    }
    // Own stones count +1 and the others -1. "9,9,2 $1 3,15,2" gives -1 + 1 - 1 = -1, hence white.
    // Equal numbers give 0, hence black, which is why the position after a TAKEBACK, "$1 3,15,2
    // @3,15 w", has to name white itself.
    if (nColour == 0) {
        int nOwn = 0;
        for (const Stone& stone : stones) {
            nOwn += stone.nField == 1 ? 1 : -1;
        }
        nColour = nOwn < 0 ? CELL_WHITE : CELL_BLACK;
    }
    // The board is global and still holds the stones of the previous call.
    ClearBoard();
    for (const Stone& stone : stones) {
        // Stones are placed only now because the colour token may come last in the position.
        SetCell(stone.nCol, stone.nRow, stone.nField == 1 ? nColour : OppositeColour(nColour));
    }
    const AiMove move = ChooseAiMove(nPlayer == 1 ? AiPlayerKind::Ai1 : AiPlayerKind::Ai2, nCellCol,
                                     nCellRow, nColour);
    return std::to_string(move.nCol) + "," + std::to_string(move.nRow);
}

// A BOARD of every cell but those listed, own and opponent's stones mixed.
std::string CrowdedBoard(const std::vector<std::pair<int, int>>& gaps) {
    // With no gaps the board is full and the session expects ERROR, as no move is possible. The
    // same session then expects OK for TAKEBACK 0,0, so the stones of that BOARD must have been
    // kept despite the ERROR.
    std::string board = "BOARD\n";
    for (int nCol = 0; nCol < BOARD_SIZE; ++nCol) {
        for (int nRow = 0; nRow < BOARD_SIZE; ++nRow) {
            bool bGap = false;
            for (const auto& gap : gaps) {
                bGap = bGap || (gap.first == nCol && gap.second == nRow);
            }
            if (!bGap) {
                // The formula mixes the fields in pairs along a row or column: for row 0, columns
                // 0 to 3 give 0, 3, 2, 1 modulo 4, so fields 1, 2, 2, 1.
                board += std::to_string(nCol) + "," + std::to_string(nRow) + "," +
                         std::to_string((nCol * 7 + nRow * 3) % 4 < 2 ? 1 : 2) + "\n";
            }
        }
    }
    return board + "DONE\n";
}

// Each such line must bring a single ERROR; a brain that split it into pieces and answered each
// would give too many output lines.
const std::string kOverlong(70000, 'x');

// Many sessions follow a rejected command with a valid TURN. The ERROR alone would not show that
// the position survived; the move answered afterwards does, since it is computed from the stones
// that should still be there.
const std::vector<Session>& Sessions() {
    // Built once on the first call and shared by the runs of both players, so the returned
    // reference stays valid.
    static const std::vector<Session> sessions = {
        {"begin", "START 19\nBEGIN\n", {"OK", "MOVE @9,9"}},
        {"turns",
         "START 19\nTURN 9,9\nTURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "MOVE 9,9,2 $1 3,15,2 @3,15"}},
        {"board then turn",
         "START 19\nBOARD\n9,9,1\n10,10,2\n8,8,1\n11,11,2\nDONE\nTURN 15,15\n",
         {"OK", "MOVE 9,9,1 10,10,2 8,8,1 11,11,2 @11,11",
          "MOVE 9,9,1 10,10,2 8,8,1 11,11,2 $1 15,15,2 @15,15"}},
        {"board cell is the last field-2 line",
         "START 19\nBOARD\n10,10,2\n11,11,2\n9,9,1\n12,12,3\nDONE\n",
         {"OK", "MOVE 10,10,2 11,11,2 9,9,1 12,12,3 @11,11"}},
        {"board without field 2", "START 19\nBOARD\n3,4,1\nDONE\n", {"OK", "MOVE 3,4,1 @9,9"}},
        {"empty board", "START 19\nBOARD\nDONE\n", {"OK", "MOVE @9,9"}},
        {"field 3 is an opponent's stone that is never the cell",
         "START 19\nBOARD\n10,10,2\n11,11,3\nDONE\nTURN 11,11\nTAKEBACK 11,11\nTURN 15,15\n",
         {"OK", "MOVE 10,10,2 11,11,3 @10,10", "ERROR", "OK", "MOVE 10,10,2 $1 15,15,2 @15,15"}},
        {"board replaces the position, colour kept",
         "START 19\nTURN 9,9\nBOARD\n3,3,2\n4,4,1\nDONE\n",
         {"OK", "MOVE 9,9,2 @9,9", "MOVE 3,3,2 4,4,1 @3,3 w"}},
        {"lower-case commands",
         "start 19\nabout\ninfo Timeout_Turn 1000\nturn 9,9\ntakeback 9,9\nrestart\n"
         "board\n9,9,2\ndone\nrectstart 19,19\nbegin\nyxstop\nstop\nend\nbegin\n",
         {"OK", "ABOUT", "MOVE 9,9,2 @9,9", "OK", "OK", "MOVE 9,9,2 @9,9", "OK", "MOVE @9,9"}},
        {"CR LF lines",
         "START 19\r\nTURN 9,9\r\n\r\nABOUT\r\nEND\r\n",
         {"OK", "MOVE 9,9,2 @9,9", "ABOUT"}},
        {"CR lines", "START 19\rBEGIN\rTURN 9,10\r", {"OK", "MOVE @9,9", "MOVE $1 9,10,2 @9,10"}},
        {"blank lines and no final terminator",
         "\n\n  \t\nSTART 19\n\n \nBEGIN",
         {"OK", "MOVE @9,9"}},
        {"two games in one process",
         "START 19\nBEGIN\nTURN 9,10\nSTART 19\nTURN 9,9\nTURN 2,2\n",
         {"OK", "MOVE @9,9", "MOVE $1 9,10,2 @9,10", "OK", "MOVE 9,9,2 @9,9",
          "MOVE 9,9,2 $3 2,2,2 @2,2"}},
        {"restart",
         "START 19\nTURN 9,9\nRESTART\nBEGIN\n",
         {"OK", "MOVE 9,9,2 @9,9", "OK", "MOVE @9,9"}},
        {"takeback keeps the colour",
         "START 19\nTURN 9,9\nTAKEBACK 9,9\nTURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "OK", "MOVE $1 3,15,2 @3,15 w"}},
        {"before START",
         "ABOUT\nINFO timeout_turn 1000\nBEGIN\nTURN 9,9\nRESTART\nTAKEBACK 9,9\n"
         "BOARD\n9,9,1\nSTART 19\nDONE\nSTOP\nSTART 19\nBEGIN\n",
         {"ABOUT", "ERROR", "ERROR", "ERROR", "ERROR", "OK", "UNKNOWN", "OK", "MOVE @9,9"}},
        {"END before START", "END\nSTART 19\n", {}},
        {"END ends at once", "START 19\nEND\nBEGIN\n", {"OK"}},
        {"input ends inside BOARD", "START 19\nBOARD\n9,9,1\n", {"OK"}},
        {"board sizes",
         "START 15\nSTART\nSTART x\nSTART 19 19\nRECTSTART 19,20\nRECTSTART 19\n"
         "RECTSTART 19,19\nBEGIN\n",
         {"ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "OK", "MOVE @9,9"}},
        {"wrong START keeps the running game",
         "START 19\nTURN 9,9\nSTART 20\nRECTSTART 15,15\nTURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "ERROR", "ERROR", "MOVE 9,9,2 $1 3,15,2 @3,15"}},
        {"bad TURN keeps the position",
         "START 19\nTURN 9,9\nTURN 9,9\nTURN 19,0\nTURN -1,5\nTURN a,b\nTURN 9\n"
         "TURN 9,9,9\nTURN 99999999999,1\nTURN\nTURN 1,\nTURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR",
          "ERROR", "ERROR", "MOVE 9,9,2 $1 3,15,2 @3,15"}},
        {"TURN on the brain's own stone",
         "START 19\nBOARD\n4,4,1\n5,5,2\nDONE\nTURN 4,4\nTURN 6,6\n",
         {"OK", "MOVE 4,4,1 5,5,2 @5,5", "ERROR", "MOVE 4,4,1 5,5,2 $1 6,6,2 @6,6"}},
        {"bad BOARD keeps the position",
         "START 19\nTURN 9,9\n"
         "BOARD\n9,9,1\n10,10,4\nDONE\n"
         "BOARD\n9,9,1\n5,5,0\nDONE\n"
         "BOARD\n9,9,1\nx\n1,1,1\nDONE\n"
         "BOARD\n9,9,2\n9,9,1\nDONE\n"
         "BOARD\n19,0,1\nDONE\n"
         "BOARD\n1,2\nDONE\n"
         "BOARD\n" +
             kOverlong +
             "\nDONE\n"
             "BOARD 1\nDONE\n"
             "TURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR", "ERROR",
          "ERROR", "MOVE 9,9,2 $1 3,15,2 @3,15"}},
        {"bad TAKEBACK keeps the position",
         "START 19\nTURN 9,9\nTAKEBACK 5,15\nTAKEBACK 19,19\nTAKEBACK x\nTAKEBACK\n"
         "TURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "ERROR", "ERROR", "ERROR", "ERROR",
          "MOVE 9,9,2 $1 3,15,2 @3,15"}},
        {"overlong line",
         "START 19\nTURN 9,9\n" + kOverlong + "\nTURN 3,15\n" + kOverlong + "\r\n",
         {"OK", "MOVE 9,9,2 @9,9", "ERROR", "MOVE 9,9,2 $1 3,15,2 @3,15", "ERROR"}},
        {"unknown command words",
         "FOO\nSTART 19\nDONE\nPLAY 1,1\n\x01\xff\nTURN 9,9\n",
         {"UNKNOWN", "OK", "UNKNOWN", "UNKNOWN", "UNKNOWN", "MOVE 9,9,2 @9,9"}},
        {"bad INFO values are answered at the next command",
         "INFO timeout_turn abc\nSTART 19\nINFO rule 1\nINFO max_memory -5\nINFO folder /tmp/x\n"
         "INFO some_key whatever\nINFO time_left -300\nINFO evaluate 3,4\nRESTART\nBEGIN\n"
         "TURN 3,15\nINFO game_type\nINFO doublethree 2\nINFO doublethree 1\nTURN 16,3\n",
         {"ERROR", "OK", "ERROR", "OK", "MOVE @9,9", "MOVE $1 3,15,2 @3,15", "ERROR",
          "MOVE $1 3,15,2 $2 16,3,2 @16,3"}},
        {"END inside an unfinished BOARD", "START 19\nBOARD\n9,9,1\nEND\nDONE\n", {"OK"}},
        {"START inside an unfinished BOARD",
         "START 19\nTURN 9,9\nBOARD\n9,9,1\nSTART 19\nBEGIN\n",
         {"OK", "MOVE 9,9,2 @9,9", "OK", "MOVE @9,9"}},
        {"INFO between BOARD lines",
         "START 19\nBOARD\n9,9,1\nINFO time_left 1000\n10,10,2\nINFO rule x\nDONE\n",
         {"OK", "ERROR", "MOVE 9,9,1 10,10,2 @10,10"}},
        {"BEGIN on a board with stones",
         "START 19\nTURN 9,9\nBEGIN\nTURN 3,15\n",
         {"OK", "MOVE 9,9,2 @9,9", "ERROR", "MOVE 9,9,2 $1 3,15,2 @3,15"}},
        {"full board",
         "START 19\n" + CrowdedBoard({}) +
             "TAKEBACK 0,0\nTURN 0,0\nTAKEBACK 0,0\n"
             "TAKEBACK 1,0\nTURN 0,0\nTURN 5,5\n" +
             CrowdedBoard({{4, 4}}),
         {"OK", "ERROR", "OK", "ERROR", "OK", "OK", "1,0", "ERROR", "4,4"}},
    };
    return sessions;
}

// Splits at LF only. A CR in the brain's output would stay at the end of the line and break the
// exact comparisons, and a blank line counts as an answer. Empty output gives no lines, as the
// session "END before START" expects.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The trailing %c catches anything after the second number: "9,10" converts two items and passes,
// "9,10x" converts three and fails, "OK" converts none.
bool IsMove(const std::string& line) {
    int nCol = 0;
    int nRow = 0;
    char end = 0;
    return std::sscanf(line.c_str(), "%d,%d%c", &nCol, &nRow, &end) == 2;
}

TEST(BrainTest, ProtocolSessions) {
    for (int nPlayer = 1; nPlayer <= 2; ++nPlayer) {
        const std::string brain =
            std::string(DUVO_BIN_DIR) + "/pbrain-duvo" + std::to_string(nPlayer);
        for (const Session& session : Sessions()) {
            SCOPED_TRACE(std::string(session.name) + ", pbrain-duvo" + std::to_string(nPlayer));
            // Each session has a run of its own, so no game state carries over from one to the
            // next.
            const ProcessResult result = RunProcess(brain, {}, session.input);
            // Holds for the sessions with malformed input too: errors belong in the protocol
            // answers, not in the exit code or on stderr.
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            const std::vector<std::string> lines = Lines(result.out);
            // Must be fatal, because the loop below uses one index for both lists. A mismatch ends
            // the whole test, including the sessions and the player still to come.
            ASSERT_EQ(lines.size(), session.expected.size()) << result.out;

            // Starts empty for each session but runs on through a new START: in "two games in one
            // process", "$3" is the first move of the second game.
            std::vector<std::string> moves;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const std::string& expected = session.expected[i];
                const std::string& line = lines[i];
                if (expected == "ERROR" || expected == "UNKNOWN") {
                    // Searching backwards from position 0 can match only at the start, so this is
                    // a prefix test.
                    EXPECT_EQ(line.rfind(expected + " ", 0), 0u) << line;
                    // "ERROR " with nothing after it has 6 characters, which is not more than 5 +
                    // 1, so it fails.
                    EXPECT_GT(line.size(), expected.size() + 1) << "no reason given";
                } else if (expected == "ABOUT") {
                    EXPECT_EQ(line, AboutLine(nPlayer));
                } else if (expected.rfind("MOVE", 0) == 0) {
                    // The current line is not yet in moves, so a position can refer only to
                    // earlier answers.
                    EXPECT_EQ(line, ExpectedMove(nPlayer, expected.substr(4), moves)) << expected;
                } else {
                    EXPECT_EQ(line, expected);
                }
                // Records what the brain really answered, whatever kind of entry was expected, so
                // a literal answer such as "1,0" takes a number too.
                if (IsMove(line)) {
                    moves.push_back(line);
                }
            }
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Board.h"
#include "game/Sgf.h"

namespace {

std::string Moves(const SgfRecord& record) {
    std::string out;
    for (const SgfMove& move : record.moves) {
        out += (move.nColour == CELL_BLACK ? "B" : "W") + std::to_string(move.nCol) + "," +
               std::to_string(move.nRow) + " ";
    }
    return out;
}

struct ReadCase {
    const char* name;
    const char* text;
    const char* moves;
};

// Records as other programs write them: what the reader takes as the game.
const ReadCase kReadCases[] = {
    {"plain", "(;GM[4]SZ[19];B[jj];W[kk])", "B9,9 W10,10 "},
    {"the main line of variations", "(;GM[4];B[aa](;W[bb];B[cc])(;W[dd]))", "B0,0 W1,1 B2,2 "},
    {"a variation at once", "(;GM[4](;B[aa])(;B[bb]))", "B0,0 "},
    {"the first game of a collection", "(;GM[4];B[aa])(;GM[4];B[ss])", "B0,0 "},
    {"old-style names", "(;GaMe[4]SiZe[19]AddBlack[jj];Black[kk];White[ll])", "B10,10 W11,11 "},
    {"text before the tree", "\xEF\xBB\xBFsaved game:\n(;GM[4];B[aa])\n", "B0,0 "},
    {"escapes and unknown properties", "(;GM[4]C[a \\] b]XX[1][2];B[aa]LB[aa:x])", "B0,0 "},
    {"size written as columns:rows", "(;GM[4]SZ[19:19];B[aa])", "B0,0 "},
};

TEST(Sgf, ReadsRecordsOfOtherPrograms) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        SgfRecord record;
        std::string error;
        ASSERT_TRUE(ParseSgf(c.text, record, error)) << error;
        EXPECT_EQ(Moves(record), c.moves);
    }
}

TEST(Sgf, RefusesWhatIsNoFiveInARowRecord) {
    const char* const texts[] = {
        "",
        "(;GM[4]SZ[15];B[aa])",
        "(;GM[1];B[aa])",
        "(;GM[4];B[tt])",
        "(;GM[4];B[])",
        "(;GM[4];B[aa]",
        "(;GM[4];B[aa])x",
        "(;GM[4];AB[aa])",
        "(;GM[4]PL[X])",
        "(;GM[4]()",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SgfRecord record;
        std::string error;
        EXPECT_FALSE(ParseSgf(text, record, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Sgf, TheGamesOwnPropertiesReadBack) {
    SgfRecord record;
    record.setup = {{CELL_BLACK, 4, 5}, {CELL_WHITE, 6, 7}};
    record.moves = {{CELL_WHITE, 1, 2}};
    record.nSideToMove = CELL_BLACK;
    record.settings = {"alone", "white", "A.I ]2"};
    const std::string text = WriteSgf(record);
    EXPECT_EQ(text.find("RE["), std::string::npos);  // no result while the game goes on
    SgfRecord again;
    std::string error;
    ASSERT_TRUE(ParseSgf(text, again, error)) << error;
    EXPECT_EQ(again.nSideToMove, CELL_BLACK);
    EXPECT_EQ(again.settings, record.settings);
    EXPECT_EQ(again.setup.size(), 2u);
    EXPECT_EQ(WriteSgf(again), text);
}

}  // namespace

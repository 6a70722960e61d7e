/*
 * Feeds ParseSgf with hand-written records and checks the game it takes from them, or that it
 * refuses them with a reason. Most accepted records then go back through WriteSgf, and often
 * through ParseSgf once more, so that a loss on either side shows up. The cases sit in tables of
 * input and expected output, each run under a trace that names it. SgfRecord carries more than
 * moves: text fields, setup, settings, rule, and enough of the source tree for a save to keep what
 * the game did not touch. The tests share no state, each case starting from a new record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Sgf.h"
#include "platform/DuvoVersion.h"
#include "rules/Board.h"

namespace {

// Gives the moves as one comparable string, counting columns and rows from 0: B[jj] then W[kk]
// becomes "B9,9 W10,10 ". The space after the last move stays, so the expected strings in the
// tables end in one too.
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
    // In the format of Moves(), trailing space included.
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
    {"white space between every token", "( ;GM [4]\v;\fB\t[aa]\r\n ( ;W [bb] ) ( ;W[cc]) )",
     "B0,0 W1,1 "},
    {"a single variation goes on with the line", "(;GM[4];B[aa](;W[bb](;B[cc])))",
     "B0,0 W1,1 B2,2 "},
    {"nodes without a move on the line", "(;GM[4];B[aa];C[x](;TR[aa])(;W[cc]))", "B0,0 "},
};

// Only the moves are compared, so the AddBlack stone of the old-style record is not checked here.
// Such names count by their capitals: SiZe is SZ, Black is B. Where the tree branches, the first
// variation is the game even if it holds no move: in the last case (;TR[aa]) is followed, and
// W[cc] beside it is not played.
TEST(Sgf, ReadsRecordsOfOtherPrograms) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        SgfRecord record;
        std::string error;
        ASSERT_TRUE(ParseSgf(c.text, record, error)) << error;
        EXPECT_EQ(Moves(record), c.moves);
    }
}

// Each text has one reason to be refused: a board of another size, another game, a point past the
// edge (t is index 19, the last column is 18), a move without a point, a broken tree, setup after
// the root, or two moves in one node. Setup after the root is refused on the line of the game; in
// a side variation it is read and kept, as a case of the saving test shows.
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
        "(;GM[4];B[aa]W[bb])",
        "(;GM[4];B[aa][bb])",
        "(;GM[4];B[aa];AE[aa])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        SgfRecord record;
        std::string error;
        EXPECT_FALSE(ParseSgf(text, record, error));
        // A refusal has to say why, since the text is all the caller gets besides false.
        EXPECT_FALSE(error.empty());
    }
}

TEST(Sgf, TheGamesOwnPropertiesReadBack) {
    SgfRecord record;
    // The setup holds one stone of each colour, and the side to move below agrees with white
    // having played last; a side that contradicts the moves would be refused on reading.
    record.setup = {{CELL_BLACK, 4, 5}, {CELL_WHITE, 6, 7}};
    record.moves = {{CELL_WHITE, 1, 2}};
    record.nSideToMove = CELL_BLACK;
    // The "]" in the last setting would end the value early if it were written without an escape.
    record.settings = {"alone", "white", "A.I ]2"};
    const std::string text = WriteSgf(record);
    EXPECT_EQ(text.find("RE["), std::string::npos);  // no result while the game goes on
    SgfRecord again;
    std::string error;
    ASSERT_TRUE(ParseSgf(text, again, error)) << error;
    EXPECT_EQ(again.nSideToMove, CELL_BLACK);
    EXPECT_EQ(again.settings, record.settings);
    EXPECT_EQ(again.setup.size(), 2u);
    // Writing the reread record again covers what the lines above do not compare, such as the
    // setup's points and colours.
    EXPECT_EQ(WriteSgf(again), text);
}

// In a name a line break turns into a space, so "c", break, space, "d" reads with two spaces. In a
// comment the break stays, while a tab becomes a space. In both, a backslash before a break
// removes the two together, which joins "one" and "two", and a backslash before any other
// character leaves just that character.
TEST(Sgf, TextValues) {
    SgfRecord record;
    std::string error;
    ASSERT_TRUE(
        ParseSgf("(;GM[4]PB[a\\\\b\\]c\n d]PW[long \\\nname]C[one\\\ntwo\nthree\t\\]]"
                 "AB[aa:bc][ss]AW[cc];W[dd])",
                 record, error))
        << error;
    EXPECT_EQ(record.blackName, "a\\b]c  d");
    EXPECT_EQ(record.whiteName, "long name");
    EXPECT_EQ(record.comment, "onetwo\nthree ]");
    // aa:bc spans columns a to b and rows a to c, six points; ss and the white cc bring it to
    // eight.
    EXPECT_EQ(record.setup.size(), 2u * 3u + 1u + 1u);  // a rectangle of 2 x 3, then two points
}

// Names in the charset the record names, read as UTF-8 and written so.
struct CharsetCase {
    const char* name;
    std::string text;
    const char* blackName;  // nullptr: refused
};

// The bytes are decoded before escapes are looked at: the second byte of the Shift_JIS case is
// 0x5C, a backslash, and would otherwise swallow the closing bracket. CA may also come after the
// text it governs. Bytes that are valid UTF-8 are read as such even where CA names EUC-KR or an
// unknown set; without CA the order is UTF-8, EUC-KR, then ISO-8859-1.
TEST(Sgf, DecodesTheCharsetItsCaNames) {
    const CharsetCase cases[] = {
        {"EUC-KR", "(;FF[4]CA[EUC-KR]GM[4]PB[\xC8\xAB\xB1\xE6\xB5\xBF])", "홍길동"},
        {"CP949 beyond EUC-KR", "(;CA[euc-kr]PB[\x8C\x63])", "똠"},
        {"Shift_JIS with a backslash byte", "(;PB[\x95\x5C]CA[Shift_JIS]GM[4]C[x])", "表"},
        {"ISO-8859-1", "(;CA[ISO-8859-1]PB[Jos\xE9])", "José"},
        {"no CA, UTF-8", "(;PB[홍길동])", "홍길동"},
        {"no CA, EUC-KR", "(;PB[\xC8\xAB\xB1\xE6\xB5\xBF])", "홍길동"},
        {"no CA, neither: ISO-8859-1", "(;PB[Jos\xE9 ])", "José "},
        {"UTF-8 with a stray byte",
         "(;CA[UTF-8]PB[a\xFF"
         "b])",
         "a\xEF\xBF\xBD"
         "b"},
        {"named EUC-KR, written in UTF-8", "(;CA[EUC-KR]PB[홍길동])", "홍길동"},
        {"a byte order mark over CA", "\xEF\xBB\xBF(;CA[EUC-KR]PB[똠])", "똠"},
        {"unknown, but UTF-8", "(;CA[X-UNKNOWN]PB[홍길동])", "홍길동"},
        {"unknown, not UTF-8", "(;CA[X-UNKNOWN]PB[\xB1\xE6\xB5\xBF])", nullptr},
        {"spelt without ASCII", "(;CA[UTF-16]PB[\xB1\xE6\xB5\xBF])", nullptr},
    };
    for (const CharsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        SgfRecord record;
        std::string error;
        if (!c.blackName) {
            EXPECT_FALSE(ParseSgf(c.text, record, error));
            // The words mean "character set", so a refusal for some other reason does not pass.
            EXPECT_NE(error.find("문자 집합"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ParseSgf(c.text, record, error)) << error;
        EXPECT_EQ(record.blackName, c.blackName);
        const std::string written = WriteSgf(record);
        EXPECT_NE(written.find(std::string("CA[UTF-8]")), std::string::npos);
        // Looks for a second CA from just past the first: the record's own must be replaced, not
        // kept beside the new one.
        EXPECT_EQ(written.find("CA[", written.find("CA[") + 1), std::string::npos) << written;
        EXPECT_NE(written.find(std::string("PB[") + c.blackName + "]"), std::string::npos);
    }
}

struct TurnCase {
    const char* text;
    int side;  // 0: refused
};

// Once there are moves, the side to move is the opposite of the last one played. A root PL may
// name either the side that moves first or the side to move after the last stone. PL[W] before
// B[aa], W[bb] fits neither, as black is both, and is refused. A PL in a later node must agree
// with the moves around it. Without moves PL alone decides.
TEST(Sgf, TheMovesDecideWhoseTurnItIs) {
    const TurnCase cases[] = {
        {"(;GM[4]PL[W]AB[aa])", CELL_WHITE},
        {"(;GM[4];B[aa])", CELL_WHITE},
        {"(;GM[4]PL[B];B[aa])", CELL_WHITE},  // black plays first
        {"(;GM[4]PL[W];B[aa])", CELL_WHITE},  // white after the last: as this game wrote
        {"(;GM[4]PL[B];B[aa];W[bb])", CELL_BLACK},
        {"(;GM[4]PL[W];W[aa];B[bb])", CELL_WHITE},
        {"(;GM[4];B[aa];PL[W];W[bb];PL[B])", CELL_BLACK},
        {"(;GM[4]PL[W];B[aa];W[bb])", 0},
        {"(;GM[4];B[aa];PL[B];W[bb])", 0},
        {"(;GM[4];B[aa];W[bb];PL[W])", 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.text);
        SgfRecord record;
        std::string error;
        ASSERT_EQ(ParseSgf(c.text, record, error), c.side != 0) << error;
        if (c.side == 0) {
            // The words say that the turn does not fit the order of moves.
            EXPECT_NE(error.find("수순과 어긋납니다"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(record.nSideToMove, c.side);
        // The written form must give the same turn, whatever PL the source had.
        SgfRecord again;
        ASSERT_TRUE(ParseSgf(WriteSgf(record), again, error)) << error;
        EXPECT_EQ(again.nSideToMove, c.side);
    }
}

// What a record of another program keeps when the game is saved back to it.
struct KeepCase {
    const char* name;
    const char* text;
    const char* moves;    // the game's, black first, as SGF points
    const char* written;  // after this program's root properties
};

// Reads two letters and skips the space, so "jj kk" gives black 9,9 and white 10,10. An empty
// string gives no moves, because the bound adds to i instead of subtracting from an unsigned size.
std::vector<SgfMove> Alternating(const std::string& points) {
    std::vector<SgfMove> moves;
    for (size_t i = 0; i + 1 < points.size(); i += 3) {
        moves.push_back({moves.size() % 2 == 0 ? CELL_BLACK : CELL_WHITE, points[i] - 'a',
                         points[i + 1] - 'a'});
    }
    return moves;
}

// The game's line is written as the first variation, since that is the one a reader follows, and
// older branches move behind it. Taking back cuts everything after the last stone left. Header
// properties are replaced by this program's, and other root properties are kept.
TEST(Sgf, SavingBackKeepsWhatTheGameDoesNotChange) {
    const char* tree =
        "(;GM[4]FF[3]CA[ISO-8859-1]AP[Other:1]C[root]DT[2024-01-02]XX[1]RE[W+R];B[jj]C[good]TR[aa]"
        "(;W[kk];B[ll])(;W[ll]C[try]))";
    // In the case with AE, the existing node cannot carry the game, because setup after a move is
    // refused on the line. So B[mm] gets a new node in front, and the old branch stays whole
    // behind it.
    const KeepCase cases[] = {
        {"the same game", tree, "jj kk ll",
         "DT[2024-01-02]RE[W+R]C[root]XX[1];B[jj]C[good]TR[aa](;W[kk];B[ll])(;W[ll]C[try]))"},
        {"played on", tree, "jj kk ll mm",
         "DT[2024-01-02]C[root]XX[1];B[jj]C[good]TR[aa](;W[kk];B[ll];W[mm])(;W[ll]C[try]))"},
        {"left the line", tree, "jj kk mm",
         "DT[2024-01-02]C[root]XX[1];B[jj]C[good]TR[aa](;W[kk](;B[mm])(;B[ll]))(;W[ll]C[try]))"},
        {"took up a variation", tree, "jj ll",
         "DT[2024-01-02]C[root]XX[1];B[jj]C[good]TR[aa](;W[ll]C[try])(;W[kk];B[ll]))"},
        {"a new variation", tree, "jj mm",
         "DT[2024-01-02]C[root]XX[1];B[jj]C[good]TR[aa](;W[mm])(;W[kk];B[ll])(;W[ll]C[try]))"},
        {"took back", tree, "jj", "DT[2024-01-02]C[root]XX[1];B[jj]C[good]TR[aa])"},
        {"took back all", tree, "", "DT[2024-01-02]C[root]PL[B]XX[1])"},
        {"a variation taken up as far as it can stand on the line",
         "(;GM[4];B[jj](;W[kk])(;W[ll];AE[jj];B[mm]))", "jj ll mm",
         ";B[jj](;W[ll](;B[mm])(;AE[jj];B[mm]))(;W[kk]))"},
        {"a node without a move stays", "(;GM[4];B[jj];C[end])", "jj kk", ";B[jj];C[end];W[kk])"},
        {"the other games, now in UTF-8", "(;GM[4];B[jj])(;CA[EUC-KR]GM[4]PB[x];B[aa])", "jj",
         ";B[jj])(;CA[UTF-8]GM[4]PB[x];B[aa])"},
    };
    const std::string header =
        std::string("(;FF[4]GM[4]SZ[19]CA[UTF-8]AP[Duvo:") + kDuvoVersion + "]";
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SgfRecord record;
        std::string error;
        ASSERT_TRUE(ParseSgf(c.text, record, error)) << error;
        // Only the moves are replaced; the source tree stays in the record, and WriteSgf fits the
        // new line into it.
        record.moves = Alternating(c.moves);
        record.nSideToMove =
            record.moves.empty() ? CELL_BLACK : OppositeColour(record.moves.back().nColour);
        // Compared as a string, since != on two char pointers would compare addresses.
        if (std::string(c.moves) != "jj kk ll") {
            record.result.clear();  // as the window does once the game is another
        }
        const std::string written = WriteSgf(record);
        EXPECT_EQ(written, header + c.written + "\n");
        SgfRecord again;
        ASSERT_TRUE(ParseSgf(written, again, error)) << error;
        // Shows that the line written first is the game that was saved, and not one of the kept
        // branches.
        EXPECT_EQ(Moves(again), Moves(record));
    }
}

}  // namespace

namespace {

// RU names the rule: a known word (without regard to case) becomes the
// record's rule and is written back as its word; an unknown one is no rule
// and a save keeps it as written, unless a rule is set to replace it.
TEST(Sgf, RuNamesTheRule) {
    struct Case {
        const char* root;  // after "(;GM[4]"
        std::optional<GameRule> read;
        std::optional<GameRule> set;  // before the save; none: as read
        const char* written;          // in the save, or nullptr for no RU
    } cases[] = {
        {"", std::nullopt, std::nullopt, nullptr},
        {"RU[duvo]", GameRule::Duvo, std::nullopt, "RU[duvo]"},
        {"RU[Freestyle]", GameRule::Freestyle, std::nullopt, "RU[freestyle]"},
        {"RU[standard]", GameRule::Standard, std::nullopt, "RU[standard]"},
        {"RU[RENJU]", GameRule::Renju, std::nullopt, "RU[renju]"},
        {"RU[Japanese]", std::nullopt, std::nullopt, "RU[Japanese]"},
        {"RU[]", std::nullopt, std::nullopt, "RU[]"},
        {"RU[Japanese]", std::nullopt, GameRule::Renju, "RU[renju]"},
        {"RU[renju]", GameRule::Renju, GameRule::Freestyle, "RU[freestyle]"},
        {"", std::nullopt, GameRule::Standard, "RU[standard]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        SgfRecord record;
        std::string error;
        ASSERT_TRUE(ParseSgf(std::string("(;GM[4]") + c.root + ";B[jj])", record, error)) << error;
        EXPECT_EQ(record.rule, c.read);
        // Without a value here the rule stays as read, which for an unknown word means none, and
        // the word itself has to survive the save.
        if (c.set) {
            record.rule = c.set;
        }
        const std::string written = WriteSgf(record);
        const size_t at = written.find("RU[");
        if (!c.written) {
            EXPECT_EQ(at, std::string::npos) << written;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << written;
        // Cuts from "RU[" up to and including the closing bracket, so the case of the word is
        // compared too: RENJU comes back as renju, Japanese unchanged.
        EXPECT_EQ(written.substr(at, written.find(']', at) + 1 - at), c.written);
        EXPECT_EQ(written.find("RU[", at + 1), std::string::npos) << written;
        SgfRecord again;
        ASSERT_TRUE(ParseSgf(written, again, error)) << error;
        EXPECT_EQ(again.rule, record.rule);
    }
}

}  // namespace

/*
 * Plays whole games between A.I 3 or the older players and checks them against the game's own
 * record of stones, refusals and faults. An observer logs the colours of refused stones, and a
 * wrapper around a move source compares the board with Ai3StonesOf at each request. Further tests
 * load a record with set-up stones and check which switches A.I 3 gets for each rule. The games
 * share the global g_board, which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Ai3MoveSource.h"
#include "game/Game.h"
#include "game/Sgf.h"
#include "rules/Board.h"

namespace {

// The colours of the stones refused in a game.
class CRefusalLog final : public CGameObserver {
public:
    // The refusal message is not read for a colour, so the colour of the last stone placed is kept
    // for it. This relies on the game reporting a stone before its refusal.
    void OnStonePlaced(int, int, int nColour) override { m_nLastColour = nColour; }
    void OnMessage(GameMessage message, const char*) override {
        if (message == GameMessage::DoubleThree) {
            refused.push_back(m_nLastColour);
        }
    }
    std::vector<int> refused;

private:
    int m_nLastColour = CELL_EMPTY;
};

// Another source, watched: at every request the stones A.I 3 would be given
// are the board's, and whether the answer is one the game refused there.
class CWatchedSource final : public CMoveSource {
public:
    explicit CWatchedSource(CMoveSource& inner) : m_inner(inner) {}

    PlayerAnswer NextMove(const CGame& game, int nColour) override {
        const std::vector<Ai3Stone> stones = Ai3StonesOf(game);
        // The loop below checks only the stones in the list. Comparing the totals also catches a
        // stone on the board that the list lacks.
        const auto onBoard = std::count_if(std::begin(g_board), std::end(g_board),
                                           [](unsigned char cell) { return cell != CELL_EMPTY; });
        EXPECT_EQ(static_cast<long>(stones.size()), onBoard);
        for (const Ai3Stone& stone : stones) {
            EXPECT_EQ(GetCell(stone.col, stone.row), stone.colour) << stone.col << "," << stone.row;
        }
        const PlayerAnswer answer = m_inner.NextMove(game, nColour);
        // The answer has not been handed back to the game yet, so these are the cells refused
        // before it is played.
        const std::vector<int> refused = game.RefusedCells(nColour);
        answersRefusedHere.push_back(
            std::count(refused.begin(), refused.end(), CellIndex(answer.nCol, answer.nRow)) > 0);
        return answer;
    }

    std::vector<bool> answersRefusedHere;

private:
    // Not owned: the wrapped source must outlive this one.
    CMoveSource& m_inner;
};

class Ai3GameTest : public ::testing::Test {
protected:
    void SetUp() override { ClearBoard(); }

    // Declared before game, which holds its address, so that it is built first and destroyed last.
    CRefusalLog log;
    CGame game{&log};
};

TEST_F(Ai3GameTest, StonesAndRefusalsAsTheGameHasThem) {
    // From (2, 17) white's stone is refused, and A.I 1 answers it again when
    // asked in the same state: the game's repetition draw.
    CAi2Source ai2;
    CAi1Source ai1;
    CWatchedSource black(ai2);
    CWatchedSource white(ai1);
    const GameResult result = game.PlayComputerGame(2, 17, black, white);
    ASSERT_EQ(result.end, GameEnd::Repetition);
    ASSERT_FALSE(log.refused.empty());
    // Just one of white's answers may be a cell already refused to it at that request, and the
    // check after this one makes it the last answer, the one that ends the game.
    EXPECT_EQ(std::count(white.answersRefusedHere.begin(), white.answersRefusedHere.end(), true),
              1);
    EXPECT_TRUE(white.answersRefusedHere.back());
    EXPECT_EQ(std::count(black.answersRefusedHere.begin(), black.answersRefusedHere.end(), true),
              0);
}

// The limit is in nodes with no time limit, so the speed of the machine does not change an answer.
// The test that plays the same game twice depends on this.
Ai3Limits NodeBudget() {
    Ai3Limits limits;
    limits.nodes = 20000;
    limits.timeMs = 0;
    return limits;
}

struct GameCase {
    int nCol;
    int nRow;
    int nAi3Colour;
    AiPlayerKind opponent;
};

TEST_F(Ai3GameTest, NeverARefusedStoneNorAFault) {
    const GameCase cases[] = {
        {8, 8, CELL_BLACK, AiPlayerKind::Ai1},
        {8, 8, CELL_WHITE, AiPlayerKind::Ai2},
        {4, 12, CELL_BLACK, AiPlayerKind::Ai2},
        {2, 17, CELL_WHITE, AiPlayerKind::Ai1},
    };
    for (const GameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCol) + "," + std::to_string(c.nRow));
        // One log serves all the cases, so the refusals of the game before must go first.
        log.refused.clear();
        CAi3MoveSource ai3(NodeBudget());
        CAiSource other(c.opponent);
        const bool bBlack = c.nAi3Colour == CELL_BLACK;
        // Black's source comes first. In the second case A.I 3 is white, so the other player is
        // passed first and ai3 second. The casts give both arms of each choice the common type
        // CMoveSource&.
        const GameResult result =
            game.PlayComputerGame(c.nCol, c.nRow, bBlack ? static_cast<CMoveSource&>(ai3) : other,
                                  bBlack ? static_cast<CMoveSource&>(other) : ai3);
        // CELL_EMPTY here means that neither colour was at fault.
        EXPECT_EQ(result.nFaultColour, CELL_EMPTY) << result.faultReason;
        // Only A.I 3's own colour is counted, since its opponent may well have stones refused.
        EXPECT_EQ(std::count(log.refused.begin(), log.refused.end(), c.nAi3Colour), 0);
    }
}

// Both games use the same sources and the same game object, with nothing cleared here between
// them. Anything carried over that affects play would make the histories differ.
TEST_F(Ai3GameTest, AGameIsTheSameWhateverCameBefore) {
    CAi3MoveSource ai3(NodeBudget());
    CAi1Source ai1;
    std::vector<std::vector<int>> histories;
    for (int i = 0; i < 2; ++i) {
        game.PlayComputerGame(6, 10, ai3, ai1);
        histories.emplace_back();
        for (const MoveRecord& move : game.GetMoves()) {
            histories.back().push_back(CellIndex(move.nCol, move.nRow));
        }
    }
    EXPECT_EQ(histories[0], histories[1]);
}

// A record's set-up stones keep the colours it gave them, white ones too,
// and the history the colours its stones were placed with, whoever moves.
TEST_F(Ai3GameTest, StonesKeepTheRecordsColours) {
    // The colours do not alternate: counting from black would make the third stone black and the
    // fourth white, so colours guessed from the order fail here.
    const std::vector<SgfMove> setup = {
        {CELL_BLACK, 10, 3}, {CELL_WHITE, 10, 2}, {CELL_WHITE, 3, 3}, {CELL_BLACK, 2, 2}};
    const std::vector<SgfMove> moves = {{CELL_WHITE, 9, 9}, {CELL_BLACK, 8, 8}, {CELL_WHITE, 7, 7}};
    game.LoadGame(setup, moves, CELL_BLACK, true, CELL_WHITE);
    // The set-up stones are expected first and then the moves, each group in its own order.
    std::vector<SgfMove> expected = setup;
    expected.insert(expected.end(), moves.begin(), moves.end());
    const std::vector<Ai3Stone> stones = Ai3StonesOf(game);
    // This must stop the test on a mismatch, because the loop indexes expected by the size of
    // stones.
    ASSERT_EQ(stones.size(), expected.size());
    for (size_t i = 0; i < stones.size(); ++i) {
        EXPECT_EQ(stones[i].col, expected[i].nCol) << i;
        EXPECT_EQ(stones[i].row, expected[i].nRow) << i;
        EXPECT_EQ(stones[i].colour, expected[i].nColour) << i;
    }
}

}  // namespace

namespace {

// A.I 3 plays every rule of the game.
TEST(Ai3Game, RulesItPlays) {
    // The switches are, in order, exactFive, refuseDoubleThree and renju. Duvo sets the first two,
    // standard only the first and freestyle none, while renju sets just its own.
    const struct {
        GameRule rule;
        std::optional<Ai3Rules> rules;
    } cases[] = {
        {GameRule::Duvo, Ai3Rules{true, true}},
        {GameRule::Freestyle, Ai3Rules{false, false}},
        {GameRule::Standard, Ai3Rules{true, false}},
        {GameRule::Renju, Ai3Rules{false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(RuleWord(c.rule));
        const std::optional<Ai3Rules> rules = Ai3RulesFor(c.rule);
        // Once both sides agree on having a value, a check of rules alone is enough to read
        // c.rules as well.
        ASSERT_EQ(rules.has_value(), c.rules.has_value());
        if (rules) {
            EXPECT_EQ(rules->exactFive, c.rules->exactFive);
            EXPECT_EQ(rules->refuseDoubleThree, c.rules->refuseDoubleThree);
            EXPECT_EQ(rules->renju, c.rules->renju);
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/Ai3Engine.h"
#include "ai/Ai3Levels.h"
#include "ai/Ai3Position.h"
#include "rules/Board.h"
#include "support/Ai3Text.h"

namespace {

const char* const kMiddleGame =
    "b9,9 w10,10 b8,10 w10,8 b9,10 w9,11 b10,9 w8,8 b11,9 w12,9 b8,9 w7,9 b11,11 w12,12";

// The caller's budget, which every weaker step's own undercuts.
constexpr int64_t kCallerNodes = 30000;

struct Answer {
    int cell;
    int64_t nodes;
    int score;
};

Answer Think(int level, uint64_t seed, const std::vector<Ai3Stone>& stones, int colour) {
    CAi3Engine engine;
    engine.SetLimits(Nodes(kCallerNodes));
    engine.SetLevel(level, seed);
    engine.SetPosition(stones, colour);
    const AiMove move = engine.Think();
    return {move.nCol < 0 ? -1 : CellIndex(move.nCol, move.nRow), engine.Info().nodes,
            engine.Info().score};
}

// The middle game and the positions a game of 강함 against
// itself reaches from it, the side to move of each.
struct Position {
    std::vector<Ai3Stone> stones;
    int colour;
};

std::vector<Position> GamePositions(int plies) {
    std::vector<Position> positions;
    std::vector<Ai3Stone> stones = Stones(kMiddleGame);
    int colour = CELL_WHITE;
    for (int ply = 0; ply < plies; ++ply) {
        positions.push_back({stones, colour});
        const Answer answer = Think(ai3::kFullLevel - 1, 7, stones, colour);
        if (answer.cell < 0) {
            break;
        }
        stones.push_back({answer.cell / BOARD_SIZE, answer.cell % BOARD_SIZE, colour});
        colour = OppositeColour(colour);
    }
    return positions;
}

}  // namespace

// Every step, with several seeds, plays games against itself from the middle
// game: each answer is an empty cell and never a stone the rule refuses, and
// a game ends with a five or goes on.
TEST(Ai3Levels, EveryStepAnswersALegalStone) {
    for (int level = 0; level < ai3::kLevelCount; ++level) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            std::vector<Ai3Stone> stones = Stones(kMiddleGame);
            CAi3Engine engine;
            engine.SetLimits(Nodes(level == ai3::kFullLevel ? 3000 : kCallerNodes));
            engine.SetLevel(level, seed);
            int colour = CELL_WHITE;
            for (int ply = 0; ply < 24; ++ply) {
                Ai3Position position = Ai3Position::FromStones(stones);
                engine.SetPosition(stones, colour);
                const AiMove move = engine.Think();
                ASSERT_GE(move.nCol, 0) << level << " " << seed << " " << ply;
                const int cell = CellIndex(move.nCol, move.nRow);
                ASSERT_EQ(position.At(cell), CELL_EMPTY) << level << " " << seed << " " << ply;
                ASSERT_FALSE(position.IsRefused(cell, colour))
                    << level << " " << seed << " " << ply;
                if (position.Make(cell, colour)) {
                    break;  // a five
                }
                stones.push_back({move.nCol, move.nRow, colour});
                colour = OppositeColour(colour);
            }
        }
    }
}

// A five to make, and the one block of the opponent's: every step plays it,
// since a forced stone is never traded for one near it.
TEST(Ai3Levels, EveryStepMakesItsFiveAndBlocksTheOpponents) {
    const std::vector<Ai3Stone> four = Stones("b5,9 b6,9 b7,9 b8,9 w4,9 w9,10 w9,11 w12,3");
    for (int level = 0; level < ai3::kLevelCount; ++level) {
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            EXPECT_EQ(Think(level, seed, four, CELL_BLACK).cell, CellIndex(9, 9)) << level;
            EXPECT_EQ(Think(level, seed, four, CELL_WHITE).cell, CellIndex(9, 9)) << level;
        }
    }
}

// Over the positions of a game, each step spends fewer nodes in all than the
// step above it.
TEST(Ai3Levels, AWeakerStepSpendsFewerNodes) {
    const std::vector<Position> positions = GamePositions(8);
    std::vector<int64_t> spent(ai3::kLevelCount, 0);
    for (int level = 0; level < ai3::kLevelCount; ++level) {
        for (const Position& p : positions) {
            spent[static_cast<size_t>(level)] += Think(level, 1, p.stones, p.colour).nodes;
        }
    }
    for (int level = 1; level < ai3::kLevelCount; ++level) {
        EXPECT_LT(spent[static_cast<size_t>(level - 1)], spent[static_cast<size_t>(level)])
            << level;
    }
}

// The full step is A.I 3 as it is without a step, whatever the seed and
// whichever step the engine had before.
// Even the weakest step looks at the opponent's reply in a quiet opening:
// its few nodes go to the deepening, not to the full step's answers to
// threes at no depth, which left it one ply deep.
TEST(Ai3Levels, AWeakerStepStillSeesTheReply) {
    const std::vector<Ai3Stone> opening = Stones("b9,9 w10,10 b9,10 w8,8 b10,9");
    for (const int colour : {CELL_BLACK, CELL_WHITE}) {
        for (int level = 0; level < ai3::kFullLevel; ++level) {
            CAi3Engine engine;
            engine.SetLimits(Nodes(kCallerNodes));
            engine.SetLevel(level, 1);
            engine.SetPosition(opening, colour);
            engine.Think();
            EXPECT_GE(engine.Info().depth, 2) << "step " << level << ", colour " << colour;
        }
    }
}

TEST(Ai3Levels, TheFullStepIsTheEngineUnchanged) {
    for (const Position& p : GamePositions(6)) {
        CAi3Engine plain;
        plain.SetLimits(Nodes(kCallerNodes));
        plain.SetPosition(p.stones, p.colour);
        const AiMove expected = plain.Think();
        CAi3Engine stepped;
        stepped.SetLimits(Nodes(kCallerNodes));
        stepped.SetLevel(0, 5);
        stepped.SetLevel(ai3::kFullLevel, 99);
        stepped.SetPosition(p.stones, p.colour);
        const AiMove move = stepped.Think();
        EXPECT_EQ(CellIndex(move.nCol, move.nRow), CellIndex(expected.nCol, expected.nRow));
        EXPECT_EQ(stepped.Info().nodes, plain.Info().nodes);
        EXPECT_EQ(stepped.Info().score, plain.Info().score);
        EXPECT_EQ(stepped.Info().depth, plain.Info().depth);
    }
}

// A weaker step's pick is the same for the same seed and position, at its
// node budget; other seeds pick another move somewhere, and somewhere the
// pick is not the full step's move: the mistakes a person can use.
TEST(Ai3Levels, APickIsReproducibleWithItsSeed) {
    const std::vector<Position> positions = GamePositions(16);
    for (int level = 0; level < ai3::kFullLevel; ++level) {
        int otherSeed = 0;
        int notBest = 0;
        for (const Position& p : positions) {
            const Answer first = Think(level, 11, p.stones, p.colour);
            const Answer again = Think(level, 11, p.stones, p.colour);
            EXPECT_EQ(first.cell, again.cell) << level;
            EXPECT_EQ(first.nodes, again.nodes) << level;
            for (uint64_t seed = 12; seed <= 14; ++seed) {
                otherSeed += Think(level, seed, p.stones, p.colour).cell != first.cell;
            }
            notBest += first.cell != Think(ai3::kFullLevel, 11, p.stones, p.colour).cell;
        }
        EXPECT_GT(otherSeed, 0) << level;
        EXPECT_GT(notBest, 0) << level;
    }
}

// A step out of range counts as the nearest.
TEST(Ai3Levels, AStepOutOfRangeIsTheNearest) {
    CAi3Engine engine;
    engine.SetLevel(-3);
    EXPECT_EQ(engine.Level(), 0);
    engine.SetLevel(ai3::kLevelCount);
    EXPECT_EQ(engine.Level(), ai3::kFullLevel);
}

#include "tools/ai3-bench/Ai3Signature.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ai/Ai3Engine.h"
#include "tools/ai3-bench/FourLadder.h"
#include "tools/common/Text.h"

namespace {

struct SignatureSearch {
    const char* name;
    // "b9,9 w10,10 ...": stones by colour and cell, the first `count` of
    // them (0: all).
    const char* stones;
    int count;
    int toMove;
    int64_t nodes;
    int depth = 0;  // 0: as far as the nodes reach
    // A four ladder of this many steps for a colour, besides the stones (0:
    // none).
    int ladderSteps = 0;
    int ladderColour = CELL_BLACK;
    // Root moves the opponent answered with a refused stone before.
    const char* avoid = "";
    bool exactFive = true;
    // When set, the stones are left out and the board is filled with black
    // and white in pairs along every line, but for these cells.
    const char* emptyCells = nullptr;
};

// The A.I Wars from 8,8, 6,10 and 11,5, where the benchmark takes its
// middle games: the opening stone, then the game's stones. They are written
// out so that only A.I 3 decides the signature, not the players of the wars.
const char* const kWar8x8 =
    "b8,8 b7,7 w6,6 b8,6 w9,5 b8,7 w8,9 b8,5 w8,4 b9,7 w10,7 b6,7 w5,7 b7,5 w10,8 b6,4 w5,3 b9,4 "
    "w7,6 b10,6 w7,9 b11,5 w12,4 b6,8 w9,9 b6,9 w11,7 b8,10 w10,9 b11,9 w10,10 b10,11 w12,6 b13,5 "
    "w7,8 b6,10 w6,11 b7,10 w5,10 b5,9 w4,10 b12,5 w14,5 b7,11 w8,12 b4,8 w3,7 b8,11 w5,8 b9,12 "
    "w10,13 b9,11 w11,11 b12,12 w4,9 b3,8 w11,10 b7,12 w12,10";
const char* const kWar6x10 =
    "b6,10 b5,9 w4,8 b6,8 w7,7 b6,9 w6,11 b6,7 w6,6 b7,9 w8,9 b4,9 w3,9 b5,7 w8,10 b4,6 w3,5 b7,6 "
    "w5,8 b8,8 w5,11 b9,7 w10,6 b4,10 w7,11 b4,11 w9,9 b6,12 w8,11 b9,11 w8,12 b8,13 w10,8 b11,7 "
    "w5,10 b4,12 w4,13 b5,12 w3,12 b3,11 w2,12 b10,7";
const char* const kWar11x5 =
    "b11,5 b10,4 w9,3 b11,3 w12,2 b11,4 w11,6 b11,2 w11,1 b12,4 w13,4 b9,4 w8,4";

// The long A.I War from 9,3, to its 260th stone, for crowded boards where
// the fours run long.
const char* const kWar9x3 =
    "b9,3 b8,3 w7,3 b7,4 w9,2 b8,5 w6,3 b8,4 w8,2 b8,6 w8,7 b9,4 w10,4 b6,4 w5,4 b6,6 w7,5 "
    "b6,7 w7,6 b6,5 w6,8 b5,6 w4,7 b7,8 w8,9 b4,5 w3,4 b10,5 w11,6 b7,2 w6,1 b9,8 w5,3 b4,3 "
    "w5,2 b5,1 w10,2 b11,2 w4,4 b10,3 w12,1 b11,3 w12,3 b2,4 w3,5 b2,6 w3,6 b3,3 w4,2 b3,7 "
    "w2,5 b1,4 w6,2 b7,1 w4,8 b5,8 w3,2 b2,2 w4,9 b4,10 w12,2 b12,4 w11,4 b5,7 w5,9 b6,9 "
    "w13,2 b14,1 w14,3 b15,4 w14,2 b15,2 w16,3 b15,3 w15,5 b15,1 w15,0 b16,1 w17,1 b14,4 "
    "w13,4 b12,5 w13,3 b13,1 w13,5 b13,6 w14,5 b15,6 w16,5 b17,5 w16,4 b16,6 w14,6 b13,7 "
    "w17,3 b18,2 w17,2 b9,5 w11,5 b9,6 w9,7 b10,7 w11,8 b11,7 w17,4 b17,0 w15,7 b10,6 w12,8 "
    "b10,8 w10,9 b12,7 w14,7 b16,8 w14,8 b14,9 w9,9 b11,9 w13,8 b15,8 w16,7 b17,7 w15,9 "
    "b7,10 w8,11 b8,10 w9,10 b7,12 w10,11 b7,9 w7,11 b9,11 w11,12 b12,13 w6,10 b8,12 w6,12 "
    "b7,13 w10,10 b10,12 w11,13 b6,14 w5,15 b11,10 w11,11 b8,8 w12,12 b13,13 w10,14 b9,15 "
    "w11,14 b11,15 w9,14 b8,14 w12,14 b13,14 w13,12 b10,16 w11,17 b13,11 w14,12 b15,12 "
    "w10,13 b8,15 w10,15 b8,16 w8,13 b12,15 w14,13 b8,17 w8,18 b11,16 w9,16 b10,17 w9,18 "
    "b12,11 w10,18 b7,18 w14,14 b14,11 w16,13 b15,11 w16,11 b11,18 w14,15 b14,16 w15,14 "
    "b13,16 w12,16 b13,15 w13,17 b16,15 w16,12 b16,10 w17,12 b18,11 w16,14 b17,14 w15,16 "
    "b13,9 w15,15 b15,17 w16,16 b17,17 w5,13 b4,14 w5,14 b5,12 w5,16 b5,17 w6,11 b5,11 w3,9 "
    "b2,9 w2,10 b1,11 w15,13 b17,15 w17,16 b17,13 w17,11 b18,10 w18,9 b3,10 w4,11 b6,16 "
    "w7,15 b6,15 w6,17 b4,16 w3,15 b4,15 w4,17 b4,13 w4,12 b3,11 w17,10 b17,9 w5,10 b3,8 "
    "w3,12 b2,13 w2,12 b1,12 w1,10 b3,14 w0,11 b2,15 w1,16 b1,3 w1,2 b2,3 w0,3 b2,1 w2,0 "
    "b18,3 w18,4 b0,4 w3,1 b0,10 w16,17";

// "war-C,R-N": the A.I War from C,R after N stones. The benchmark's middle
// games (N = 12), where black has a threat of fours and threes to answer,
// for either side; earlier and later stages, with a threat to answer or a
// refusal that draws; and positions where the root's own searches or rare
// paths decide: openings, continuous fours for and against the side to
// move, a five, refused blocks, a vetoed move, free-style fives and a board
// so full that the iterations reach the deepest. Fixed depths count nodes
// that follow every weight of the move order.
const SignatureSearch kSearches[] = {
    {"empty-board", "", 0, CELL_BLACK, 1000},
    {"opening-one-stone", "b9,9", 0, CELL_WHITE, 20000},
    {"opening-three-stones", "b9,9 w10,10 b8,10", 0, CELL_WHITE, 20000},
    {"war-8,8-12", kWar8x8, 13, CELL_BLACK, 40000},
    {"war-8,8-12-white", kWar8x8, 13, CELL_WHITE, 40000},
    {"war-6,10-12", kWar6x10, 13, CELL_BLACK, 40000},
    {"war-11,5-12", kWar11x5, 13, CELL_BLACK, 40000},
    {"war-11,5-3", kWar11x5, 4, CELL_WHITE, 40000},
    {"war-8,8-10-depth-4", kWar8x8, 11, CELL_BLACK, 200000, 4},
    {"war-6,10-10-depth-5", kWar6x10, 11, CELL_BLACK, 200000, 5},
    {"war-8,8-19", kWar8x8, 20, CELL_WHITE, 40000},
    {"war-8,8-37", kWar8x8, 38, CELL_WHITE, 40000},
    {"war-6,10-41", kWar6x10, 42, CELL_WHITE, 40000},
    {"war-8,8-58", kWar8x8, 59, CELL_BLACK, 40000},
    {"war-9,3-100", kWar9x3, 101, CELL_BLACK, 40000},
    {"war-9,3-260", kWar9x3, 261, CELL_BLACK, 40000},
    {"ladder-4", "", 0, CELL_BLACK, 20000, 0, 4},
    {"ladder-6-white", "", 0, CELL_WHITE, 20000, 0, 6, CELL_WHITE},
    {"ladder-10", "", 0, CELL_BLACK, 40000, 0, 10},
    {"ladder-10-to-answer", "", 0, CELL_WHITE, 40000, 0, 10},
    // A budget whose tenth ends just before or after the root's VCF has
    // found the staircase's win, so that the VCF's share of the budget counts.
    {"ladder-6-at-2400", "", 0, CELL_BLACK, 2400, 0, 6},
    {"ladder-6-at-2600", "", 0, CELL_BLACK, 2600, 0, 6},
    {"five-in-one", "b5,9 b6,9 b7,9 b8,9 w4,9 w10,10 w11,11 w12,13", 0, CELL_BLACK, 20000},
    // Black's 9,9 makes two open threes, and the game refuses it: here it is
    // black's only block of white's four, and then the only block of the
    // four white's 8,8 would make.
    {"only-block-refused", "b9,7 b9,8 b7,9 b8,9 b4,4 w5,5 w6,6 w7,7 w8,8 w3,15 w15,3", 0,
     CELL_BLACK, 20000},
    {"next-block-refused", "b9,7 b9,8 b7,9 b8,9 b4,4 w5,5 w6,6 w7,7 w3,15 w15,3", 0, CELL_BLACK,
     20000},
    {"war-8,8-19-free-style", kWar8x8, 20, CELL_WHITE, 40000, 0, 0, CELL_BLACK, "", false},
    // White's 14,8 makes a four whose only block, black's 15,9, is refused:
    // played again it draws, against black's five at its second stone.
    {"vetoed-draw",
     "b15,7 b15,8 b13,9 b14,9 b10,4 w11,5 w12,6 w13,7 w17,17 w1,17 w1,4 b2,4 b3,4 b4,4 w5,0 b5,1 "
     "b5,2 b5,3 w1,14 b2,14 b3,14 b4,14 w5,10 b5,11 b5,12 b5,13",
     0, CELL_WHITE, 40000, 0, 0, CELL_BLACK, "w14,8"},
    {"nearly-full-board", "", 0, CELL_BLACK, 40000, 0, 0, CELL_BLACK, "", true,
     "b4,7 b9,9 b9,10 b10,9 b12,3 b17,16"},
};

std::vector<Ai3Stone> ParseStones(const char* text) {
    std::vector<Ai3Stone> stones;
    const std::string all(text);
    size_t i = 0;
    while (i < all.size()) {
        if (all[i] == ' ') {
            ++i;
            continue;
        }
        const int colour = all[i] == 'b' ? CELL_BLACK : CELL_WHITE;
        size_t used = 0;
        const int col = std::stoi(all.substr(i + 1), &used);
        i += 1 + used + 1;  // the comma
        const int row = std::stoi(all.substr(i), &used);
        i += used;
        stones.push_back({col, row, colour});
    }
    return stones;
}

// The table's size decides which entries meet, so it is part of the fixed
// setting; a fresh search for every position keeps them apart.
constexpr size_t kHashBytes = size_t{4} << 20;

std::string SearchLine(const SignatureSearch& s) {
    std::vector<Ai3Stone> stones = ParseStones(s.stones);
    if (s.count > 0 && static_cast<size_t>(s.count) < stones.size()) {
        stones.resize(static_cast<size_t>(s.count));
    }
    if (s.ladderSteps > 0) {
        const std::vector<Ai3Stone> ladder = FourLadder(s.ladderSteps, s.ladderColour);
        stones.insert(stones.end(), ladder.begin(), ladder.end());
    }
    if (s.emptyCells != nullptr) {
        stones.clear();
        const std::vector<Ai3Stone> empty = ParseStones(s.emptyCells);
        for (int x = 0; x < BOARD_SIZE; ++x) {
            for (int y = 0; y < BOARD_SIZE; ++y) {
                const bool left =
                    std::any_of(empty.begin(), empty.end(),
                                [x, y](const Ai3Stone& e) { return e.col == x && e.row == y; });
                if (!left) {
                    stones.push_back({x, y, (x + 2 * y) % 4 < 2 ? CELL_BLACK : CELL_WHITE});
                }
            }
        }
    }
    const Ai3Position position = Ai3Position::FromStones(stones, Ai3Rules{s.exactFive, true});
    Ai3Limits limits;
    limits.nodes = s.nodes;
    limits.timeMs = 0;
    limits.depth = s.depth;
    limits.hashBytes = kHashBytes;
    Ai3RootHints hints;
    for (const Ai3Stone& cell : ParseStones(s.avoid)) {
        hints.avoid.push_back(CellIndex(cell.col, cell.row));
    }
    CAi3Engine engine;
    engine.SetLimits(limits);
    engine.SetPosition(position, s.toMove, hints.avoid);
    const AiMove move = engine.Think();
    const Ai3Info info = engine.Info();
    return std::string(s.name) + " move " + std::to_string(move.nCol) + "," +
           std::to_string(move.nRow) + " score " + std::to_string(info.score) + " depth " +
           std::to_string(info.depth) + " nodes " + std::to_string(info.nodes) + " threat-nodes " +
           std::to_string(info.threatNodes) + "\n";
}

}  // namespace

std::string Ai3SignatureTranscript() {
    std::string all;
    for (const SignatureSearch& s : kSearches) {
        all += SearchLine(s);
    }
    return all;
}

std::string Ai3Signature() {
    return Fnv1aHex(Ai3SignatureTranscript());
}

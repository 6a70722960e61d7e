// Makes and takes back stones on A.I 3's board as a search does, two plies
// deep from every cell near the stones of three middle games, and prints how
// many stones it made, so that ai3_board_callgrind.sh can count what a stone
// costs.
#include <cstdio>
#include <vector>

#include "ai/Ai3Position.h"
#include "game/Game.h"

namespace {

// The board after the first twelve moves of the A.I War from an opening.
Ai3Position MiddleGame(int col, int row) {
    CGame game;
    game.OnAiWar(col, row);
    const std::vector<MoveRecord>& moves = game.GetMoves();
    std::vector<Ai3Stone> stones = {{col, row, CELL_BLACK}};
    for (size_t i = 0; i < 12 && i < moves.size(); ++i) {
        stones.push_back({moves[i].nCol, moves[i].nRow, i % 2 == 0 ? CELL_BLACK : CELL_WHITE});
    }
    ClearBoard();
    return Ai3Position::FromStones(stones);
}

__attribute__((noinline)) long WalkTheBoard(Ai3Position& position) {
    long stones = 0;
    const Ai3CellSet first = position.NearCells();
    first.ForEach([&](int cell) {
        for (const int colour : {CELL_BLACK, CELL_WHITE}) {
            ++stones;
            if (position.Make(cell, colour)) {
                position.Unmake();
                continue;
            }
            const Ai3CellSet second = position.NearCells();
            second.ForEach([&](int reply) {
                ++stones;
                position.Make(reply, OppositeColour(colour));
                position.Unmake();
            });
            position.Unmake();
        }
    });
    return stones;
}

}  // namespace

int main() {
    long stones = 0;
    for (const auto& opening : {std::pair{8, 8}, std::pair{6, 10}, std::pair{11, 5}}) {
        Ai3Position position = MiddleGame(opening.first, opening.second);
        stones += WalkTheBoard(position);
    }
    std::printf("stones %ld\n", stones);
    return 0;
}

// Timings of the two computer players on positions from a real A.I War, and
// of whole A.I War games.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "ai/AiPlayer.h"
#include "game/Board.h"
#include "game/Game.h"

namespace {

struct Position {
    std::array<unsigned char, BOARD_CELLS> board;
    int nCol;
    int nRow;
    int nColour;  // the side to move
};

// The board after the first `stones` moves of the A.I War from (8, 8).
Position PositionAfter(size_t stones) {
    CGame game;
    game.OnAiWar(8, 8);
    const std::vector<MoveRecord>& moves = game.GetMoves();
    stones = std::min(stones, moves.size() - 1);
    Position position{};
    position.board.fill(CELL_EMPTY);
    position.board[CellIndex(8, 8)] = CELL_BLACK;
    for (size_t i = 0; i < stones; ++i) {
        position.board[CellIndex(moves[i].nCol, moves[i].nRow)] =
            i % 2 == 0 ? CELL_BLACK : CELL_WHITE;
    }
    position.nCol = stones ? moves[stones - 1].nCol : 9;
    position.nRow = stones ? moves[stones - 1].nRow : 9;
    position.nColour = stones % 2 == 0 ? CELL_BLACK : CELL_WHITE;
    return position;
}

template <class Player>
void BM_ChooseMove(benchmark::State& state) {
    const Position position = PositionAfter(static_cast<size_t>(state.range(0)));
    std::copy(position.board.begin(), position.board.end(), g_board);
    for (auto _ : state) {
        Player player(position.nCol, position.nRow, position.nColour);
        player.ChooseMove();
        benchmark::DoNotOptimize(player.m_nMoveCol);
    }
    state.SetLabel(std::to_string(state.range(0)) + " stones");
}

void BM_AiWar(benchmark::State& state) {
    CGame game;
    for (auto _ : state) {
        const GameResult result =
            game.OnAiWar(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(result.nWinner);
    }
    state.counters["stones"] = static_cast<double>(game.GetMoveCount());
}

}  // namespace

// Opening, middle game, crowded board.
BENCHMARK_TEMPLATE(BM_ChooseMove, CAiPlayer2)
    ->Arg(1)
    ->Arg(20)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ChooseMove, CAiPlayer1)
    ->Arg(1)
    ->Arg(20)
    ->Arg(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AiWar)->Args({8, 8})->Unit(benchmark::kMillisecond);
